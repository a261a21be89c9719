#include "game/ghost_recorder.h"

namespace aloft {

void GhostRecorder::begin(World& world) {
  track_ = {};
  level_.find(world);
  // A level of about two minutes and its checkpoints, without growing while it is flown.
  track_.poses.reserve(2048);
  track_.checkpoints.reserve(64);
}

void GhostRecorder::afterFrame(World& world) {
  if (!level_.found()) return;
  const std::optional<float> time = level_.time(world);
  const std::size_t newly = level_.update(world);
  if (!time) return;
  for (std::size_t i = 0; i < newly; ++i)
    track_.checkpoints.push_back(*time);
  if (!track_.poses.empty() && *time < track_.poses.back().time + kSampleEvery) return;
  if (const AeroplaneController* plane = level_.aircraft(world)) {
    const Transform& pose = plane->object().transform();
    track_.poses.push_back({*time, pose.position(), pose.rotation()});
  }
}

}  // namespace aloft
