#pragma once
// Timed routines: C++20 coroutines started on a behaviour, which owns them. A routine runs at once
// up to its first wait and is resumed between frames, after the per-frame pass:
//   co_await waitSeconds(s)      s seconds of game time (never elapses at time scale 0)
//   co_await waitRealSeconds(s)  s seconds of real time
//   co_await waitSecondsOrSkip(s), waitRealSecondsOrSkip(s)
//                                the same, or less when the player skips (an intro, a cut
//                                scene): skipWaits() ends every such wait at the next pass
//   co_await nextFrame()         the next frame
//   co_await otherRoutine()      runs another routine to its end first
// A wait always lasts at least until the next frame. Deactivating the owner's object stops every
// routine of the owner for good; stopping a routine that is running takes effect at its next wait.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "platform/core/coroutine.h"

#include "platform/core/routine_frames.h"

namespace aloft {

class Behaviour;
class Time;
struct RoutineEntry;

enum class WaitKind { None, GameTime, Skippable, RealTime, SkippableRealTime, Frame };

class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    const Time* time = nullptr;
    std::coroutine_handle<promise_type> parent;
    WaitKind wait = WaitKind::None;
    double until = 0.0;       // clock value at which the wait ends
    std::uint64_t frame = 0;  // frame in which the wait began

    // Frames come from the routine frame pool (routine_frames.h), not straight from the heap.
    static void* operator new(std::size_t bytes) { return routine_frames::allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      routine_frames::release(frame, bytes);
    }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine inside another runs it to its end first.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double seconds) {
  return {WaitKind::GameTime, seconds};
}
inline WaitAwaiter waitSecondsOrSkip(double seconds) {
  return {WaitKind::Skippable, seconds};
}
inline WaitAwaiter waitRealSeconds(double seconds) {
  return {WaitKind::RealTime, seconds};
}
inline WaitAwaiter waitRealSecondsOrSkip(double seconds) {
  return {WaitKind::SkippableRealTime, seconds};
}
inline WaitAwaiter nextFrame() {
  return {WaitKind::Frame, 0.0};
}

using RoutineId = std::uint64_t;

struct RoutineEntry {
  RoutineId id = 0;
  Behaviour* owner = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine, the one waiting
  bool stopped = false;
  bool running = false;
};

struct DelayedCall {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  double until = 0.0;  // game clock
  std::uint64_t frame = 0;
  std::function<void()> call;
  bool cancelled = false;
};

// Runs every routine and delayed call of a world.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();

  RoutineId start(Behaviour& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Behaviour& owner);
  bool isRunning(RoutineId id) const;
  std::size_t count() const;

  std::uint64_t callAfter(Behaviour& owner, double seconds, std::function<void()> call);
  void cancelCalls(const Behaviour& owner);

  // Resumes every routine whose wait is over and runs every delayed call that is due.
  void resumeDue();
  // Ends every skippable wait begun before this frame at the next resumeDue(), as if its time had
  // run out: the routine goes on exactly as it would have at its end. Waits begun from this frame
  // on run their time.
  void skipWaits();

 private:
  bool due(const Routine::promise_type& p) const;
  void resume(RoutineEntry& entry);
  void sweep();

  static constexpr std::size_t kStartingRoom = 64;        // routines, and delayed calls
  static constexpr std::size_t kEntriesMadeAhead = 16;    // routines
  static constexpr std::size_t kStockedFrameBytes = 512;  // the largest frame size stocked
  static constexpr std::size_t kStockedFrames = 4;        // of each size up to that

  const Time* time_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  // Entries of finished routines, reused by the next ones; never more than entries_ can hold.
  std::vector<std::unique_ptr<RoutineEntry>> spareEntries_;
  std::vector<DelayedCall> calls_;
  RoutineId nextId_ = 1;
  bool sweepNeeded_ = false;
  int resumeDepth_ = 0;
  std::uint64_t skipBefore_ = 0;  // skippable waits begun in an earlier frame are over
};

}  // namespace aloft
