/*
 * Runs coroutines that may await one another, along with delayed calls. Each started routine has
 * an entry: its root is the outermost coroutine, its leaf the innermost one, which is where
 * resuming goes on. Awaiting a routine moves the leaf down to it, finishing moves the leaf back
 * up, and a wait writes its end onto the leaf's promise for due() to read. Stopping only marks an
 * entry; sweep() destroys marked ones when no routine is being resumed, and keeps the entry
 * objects for reuse.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/time.h"

namespace aloft {

// A finished child hands control straight to its parent, which goes on in the same pass. A root
// has no parent, so the no-op handle returns control to resume(), which then sees that the root is
// done.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::terminate();
}

// The moved-from routine is left with an empty handle, so a frame has one owner and is destroyed
// once.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The child takes over the entry and clock of the awaiting routine, since start() sets them only
// on the root. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.entry = awaiting.promise().entry;
  child.time = awaiting.promise().time;
  if (child.entry) child.entry->leaf = handle_;
  return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = kind;
  // due() refuses to resume in this same frame, so even a wait of 0 seconds lasts until a later
  // one.
  p.frame = p.time ? p.time->frameCount() : 0;
  const double now = !p.time ? 0.0
                     : kind == WaitKind::RealTime || kind == WaitKind::SkippableRealTime
                         ? p.time->realTime()
                         : p.time->time();
  p.until = now + seconds;
  if (p.entry) p.entry->leaf = h;
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(&time) {
  // Room for the routines and calls of a busy scene, so starting one in flight does not grow them:
  // entries made ahead, and frames for the short routines play starts in bursts (a pickup's
  // effect timers, a praise), a few of every small size.
  entries_.reserve(kStartingRoom);
  spareEntries_.reserve(kStartingRoom);
  calls_.reserve(kStartingRoom);
  for (std::size_t i = 0; i < kEntriesMadeAhead; ++i)
    spareEntries_.push_back(std::make_unique<RoutineEntry>());
  for (std::size_t bytes = routine_frames::kGranule; bytes <= kStockedFrameBytes;
       bytes += routine_frames::kGranule)
    routine_frames::stock(bytes, kStockedFrames);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
  // An id of 0 means that nothing was started.
  if (!routine.valid()) return 0;
  std::unique_ptr<RoutineEntry> entry;
  if (spareEntries_.empty()) {
    entry = std::make_unique<RoutineEntry>();
  } else {
    entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    *entry = RoutineEntry{};
  }
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->root = routine.release();
  entry->leaf = entry->root;
  // The entry lives on the heap, so this pointer stays good when entries_ grows or is compacted.
  entry->root.promise().entry = entry.get();
  entry->root.promise().time = time_;
  RoutineEntry& started = *entry;
  entries_.push_back(std::move(entry));
  // Every entry is either running or spare, so spares fit in what the running ones have had.
  if (spareEntries_.capacity() < entries_.capacity()) spareEntries_.reserve(entries_.capacity());
  // Copied before resume(), which may run the routine to its end and sweep the entry into the
  // spares. The routine runs up to its first wait before start() returns.
  const RoutineId id = started.id;
  resume(started);
  return id;
}

void RoutineScheduler::resume(RoutineEntry& entry) {
  // While the depth is above zero nothing is swept from here or from stop(), so a routine can stop
  // itself or others without destroying a frame that is still executing.
  ++resumeDepth_;
  entry.running = true;
  entry.leaf.promise().wait = WaitKind::None;
  entry.leaf.resume();
  entry.running = false;
  --resumeDepth_;
  if (entry.root.done() || entry.stopped) {
    entry.stopped = true;
    sweepNeeded_ = true;
  }
  if (resumeDepth_ == 0 && sweepNeeded_) sweep();
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) {
      e->stopped = true;
      sweepNeeded_ = true;
    }
  if (resumeDepth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) {
      e->stopped = true;
      sweepNeeded_ = true;
    }
  if (resumeDepth_ == 0) sweep();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

// Closes the gaps in place and keeps the order: with the second of three stopped, the third moves
// to position 1 and the size becomes 2.
void RoutineScheduler::sweep() {
  sweepNeeded_ = false;
  std::size_t kept = 0;
  for (std::unique_ptr<RoutineEntry>& e : entries_) {
    // A stopped entry that is still running is kept, as its frame is in use; resume() asks for
    // another sweep when it returns.
    if (e->stopped && !e->running) {
      // Also destroys the Routine objects living in that frame, and through their destructors the
      // frames they hold.
      e->root.destroy();
      spareEntries_.push_back(std::move(e));
    } else {
      if (&entries_[kept] != &e) entries_[kept] = std::move(e);
      ++kept;
    }
  }
  entries_.resize(kept);
}

std::uint64_t RoutineScheduler::callAfter(Behaviour& owner, double seconds,
                                          std::function<void()> call) {
  DelayedCall c;
  c.id = nextId_++;
  c.owner = &owner;
  c.until = time_->time() + seconds;
  c.frame = time_->frameCount();
  c.call = std::move(call);
  calls_.push_back(std::move(c));
  return calls_.back().id;
}

void RoutineScheduler::cancelCalls(const Behaviour& owner) {
  // Only marked, because resumeDue() may be walking calls_ at this moment; it erases the marked
  // ones at its end.
  for (DelayedCall& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
}

// The skippable kinds also end early if they began before the last skip. After skipWaits() in
// frame 120, a wait begun in frame 119 is due, while one begun in frame 120 runs its full time.
bool RoutineScheduler::due(const Routine::promise_type& p) const {
  if (time_->frameCount() <= p.frame) return false;
  switch (p.wait) {
    case WaitKind::GameTime:
      return time_->time() >= p.until;
    case WaitKind::Skippable:
      return time_->time() >= p.until || p.frame < skipBefore_;
    case WaitKind::RealTime:
      return time_->realTime() >= p.until;
    case WaitKind::SkippableRealTime:
      return time_->realTime() >= p.until || p.frame < skipBefore_;
    case WaitKind::Frame:
    case WaitKind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::skipWaits() {
  skipBefore_ = time_->frameCount();
}

void RoutineScheduler::resumeDue() {
  // Routines started during this pass wait for the next one.
  const std::size_t routineCount = entries_.size();
  // Held up for the whole loop so that no sweep shifts the entries under the index.
  ++resumeDepth_;
  for (std::size_t i = 0; i < routineCount && i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.stopped || !due(e.leaf.promise())) continue;
    resume(e);
  }
  --resumeDepth_;

  // Calls added by a call lie past this count and wait for the next pass.
  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    DelayedCall& c = calls_[i];
    if (c.cancelled || time_->frameCount() <= c.frame || time_->time() < c.until) continue;
    // Marked before it runs, so the call happens once and is erased below.
    c.cancelled = true;
    auto call = std::move(c.call);  // the call may add calls and move the vector
    call();
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
  if (sweepNeeded_) sweep();
}

}  // namespace aloft
