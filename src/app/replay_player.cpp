/*
 * Replays a recording against a live World and reports the first mismatch as a sentence. The
 * caller alternates beforeFrame(), its own running of the frame, and afterFrame(); the two share
 * frame_, which beforeFrame() has already moved on when afterFrame() reads it. Comparison walks
 * the recording's scene, time scale, store and check lists with one cursor each, so frames must be
 * played in order and those lists must be sorted by frame.
 */
#include "app/replay_player.h"

#include <fmt/format.h>

#include "app/state_hash.h"
#include "platform/ads/ads.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_dispatch.h"

namespace aloft {

namespace {

// Quotes mark the type in a message: the integer 3 prints as 3, the string as "3". The two also
// count as different in storeDifference().
std::string valueText(const StoreValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  return "\"" + std::get<std::string>(v) + "\"";
}

// The first key whose value differs, as a sentence.
std::string storeDifference(const StoreEntries& now, const StoreEntries& recorded) {
  for (const auto& [key, value] : recorded) {
    const auto it = now.find(key);
    if (it == now.end())
      return fmt::format("the store has no \"{}\" (recorded: {})", key, valueText(value));
    if (it->second != value)
      return fmt::format("the store's \"{}\" is {} (recorded: {})", key, valueText(it->second),
                         valueText(value));
  }
  // Every recorded key is present and equal by now, so only extra keys can still differ.
  for (const auto& [key, value] : now)
    if (!recorded.count(key))
      return fmt::format("the store has \"{}\" = {}, which was not recorded", key,
                         valueText(value));
  return "";
}

}  // namespace

// Must not be called once finished() is true, since frame_ indexes the frames unchecked.
double ReplayPlayer::beforeFrame(World& world) {
  const ReplayFrame& f = replay_.frames[frame_];
  Input& input = world.input();
  // Done before the first frame's acts, which may already let one of these buttons go.
  if (frame_ == 0)
    for (const std::string& name : replay_.start.held)
      input.holdFromBefore(name);
  for (const ReplayAct& act : f.acts) {
    switch (act.kind) {
      case ReplayAct::Kind::Axis:
        input.setAxis(act.name, act.value);
        break;
      case ReplayAct::Kind::Button:
        input.setButton(act.name, act.value != 0.0f);
        break;
      case ReplayAct::Kind::Press: {
        SceneObject* object = world.findPath(act.name);
        Button* button =
            object && object->activeInHierarchy() ? object->component<Button>() : nullptr;
        // A press that can't be made doesn't stop the frame. Only the first such path is kept, and
        // difference() reports it ahead of everything else, as later mismatches may merely follow
        // from it.
        if (!button || !PointerDispatch::press(world, *button))
          if (missedPress_.empty()) missedPress_ = act.name;
        break;
      }
      case ReplayAct::Kind::AdvertClosed:
        world.ads().closeAdvert();
        break;
      case ReplayAct::Kind::AdvertClicked:
        world.ads().click(static_cast<AdKind>(static_cast<int>(act.value)));
        break;
    }
  }
  ++frame_;
  seconds_ += f.seconds;
  return f.seconds;
}

std::string ReplayPlayer::where(long long steps, std::size_t frame) const {
  return fmt::format("step {} (frame {}, {:.2f} s)", steps, frame, seconds_);
}

std::string ReplayPlayer::difference(World& world, long long steps, std::size_t frame) {
  if (!missedPress_.empty())
    return fmt::format("the recorded press of {} found no button ready to press", missedPress_);
  // A cursor rests on its next record until that frame comes round: with scenes recorded at frames
  // 0 and 40, nothing is compared from 1 to 39.
  for (; nextScene_ < replay_.scenes.size() && replay_.scenes[nextScene_].frame == frame;
       ++nextScene_)
    if (const std::string& now = world.scenes().currentName();
        now != replay_.scenes[nextScene_].name)
      return fmt::format("the scene is \"{}\" (recorded: \"{}\")", now,
                         replay_.scenes[nextScene_].name);
  for (; nextScale_ < replay_.timeScales.size() && replay_.timeScales[nextScale_].frame == frame;
       ++nextScale_)
    if (const double now = world.time().timeScale(); now != replay_.timeScales[nextScale_].scale)
      return fmt::format("the time scale is {} (recorded: {})", now,
                         replay_.timeScales[nextScale_].scale);
  for (; nextStore_ < replay_.stores.size() && replay_.stores[nextStore_].frame == frame;
       ++nextStore_)
    if (std::string d =
            storeDifference(world.store().entries(), replay_.stores[nextStore_].entries);
        !d.empty())
      return d;
  for (; nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].frame == frame;
       ++nextCheck_) {
    const ReplayCheck& c = replay_.checks[nextCheck_];
    // Only too few steps is a mismatch. The recorder writes a check after the frame that reaches
    // its step, so with checks every 60 steps, a frame ending at step 61 carries the check for 60.
    if (c.step > steps)
      return fmt::format("the run has made {} physics steps; the recording had made {} by now",
                         steps, c.step);
    const StateParts now = stateParts(world);
    // The count goes first because a missing or extra body explains more than two unequal hashes.
    if (now.bodyCount != c.bodies)
      return fmt::format("there are {} bodies (recorded: {})", now.bodyCount, c.bodies);
    if (now.bodies != c.bodiesHash)
      return fmt::format("the bodies' poses or velocities differ (hash {:016x}, recorded {:016x})",
                         now.bodies, c.bodiesHash);
    if (now.store != c.storeHash)
      return fmt::format("the store differs (hash {:016x}, recorded {:016x})", now.store,
                         c.storeHash);
    ++checksPassed_;
  }
  return "";
}

std::string ReplayPlayer::afterFrame(World& world, long long steps) {
  // Needs a beforeFrame() first: at frame_ 0 the subtraction would wrap round.
  const std::size_t frame = frame_ - 1;
  std::string d = difference(world, steps, frame);
  if (d.empty()) return "";
  // A check the run has gone past is not looked at again.
  return where(steps, frame) + ": " + d;
}

}  // namespace aloft
