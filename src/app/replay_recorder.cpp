#include "app/replay_recorder.h"

#include "app/state_hash.h"
#include "platform/core/input_tap.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

ReplayRecorder::~ReplayRecorder() = default;

std::string ReplayRecorder::begin(World& world, const std::filesystem::path& file,
                                  const ReplayStart& start, const std::string& version) {
  ReplayStart withClocks = start;
  withClocks.gameClock = world.time().time();
  withClocks.realClock = world.time().realTime();
  withClocks.timeScale = world.time().timeScale();
  // A button held as the recording begins was pressed before it: the start says so, and the
  // first frame does not write it as a press.
  input_ = world.input().entries();
  for (Input::Entry& e : input_) {
    e.value = 0.0f;  // the replay's axes start from nothing and are written as they are
    e.wentDown = false;
    if (e.held) withClocks.held.push_back(e.name);
  }
  if (std::string error = writer_.open(file, version, withClocks); !error.empty()) return error;
  hashEvery_ = start.hashEvery;
  nextCheck_ = 0;
  timeScale_ = world.time().timeScale();
  scene_ = world.scenes().currentName();
  storeHash_ = storeHash(world);
  world.service<InputTap>().listen([this](InputTap::Act act, std::string_view path, int kind) {
    if (inFrame_) return;
    switch (act) {
      case InputTap::Act::Press:
        writer_.act({ReplayAct::Kind::Press, std::string(path), 0.0f});
        break;
      case InputTap::Act::AdvertClosed:
        writer_.act({ReplayAct::Kind::AdvertClosed, "", 0.0f});
        break;
      case InputTap::Act::AdvertClicked:
        writer_.act({ReplayAct::Kind::AdvertClicked, "", static_cast<float>(kind)});
        break;
    }
  });
  return "";
}

void ReplayRecorder::recordInput(const Input& input) {
  const std::vector<Input::Entry>& now = input.entries();
  // Entries are only ever added, at the end, so the two lists line up by index.
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Input::Entry& e = now[i];
    const Input::Entry* was = i < input_.size() ? &input_[i] : nullptr;
    if (e.value != (was ? was->value : 0.0f)) writer_.write(ReplayAct::Kind::Axis, e.name, e.value);
    if (e.held != (was && was->held))
      writer_.write(ReplayAct::Kind::Button, e.name, e.held ? 1.0f : 0.0f);
  }
  // Copied over what is kept, so that no frame allocates once the names are known.
  input_.resize(now.size());
  for (std::size_t i = 0; i < now.size(); ++i)
    input_[i] = now[i];
}

void ReplayRecorder::beforeFrame(World& world, double seconds) {
  if (!recording()) return;
  recordInput(world.input());
  writer_.frame(seconds);
  inFrame_ = true;
}

void ReplayRecorder::afterFrame(World& world, long long steps) {
  if (!recording()) return;
  inFrame_ = false;
  if (const double scale = world.time().timeScale(); scale != timeScale_) {
    timeScale_ = scale;
    writer_.timeScale(scale);
  }
  if (const std::string& scene = world.scenes().currentName(); scene != scene_) {
    scene_ = scene;
    writer_.scene(scene);
  }
  // The store is written out whole when it changes: a replay that parts from it can then say
  // which key differs. It changes seldom (coins, levels, settings).
  if (const std::uint64_t store = storeHash(world); store != storeHash_) {
    storeHash_ = store;
    writer_.store(world.store().entries());
  }
  if (nextCheck_ > steps) return;
  const StateParts parts = stateParts(world);
  while (nextCheck_ <= steps) {
    writer_.check({0, nextCheck_, parts.bodyCount, parts.whole, parts.bodies, parts.store});
    nextCheck_ += hashEvery_;
  }
}

void ReplayRecorder::finish(World& world) {
  if (!recording()) return;
  writer_.close();
  if (auto* tap = world.findService<InputTap>()) tap->listen({});
}

}  // namespace aloft
