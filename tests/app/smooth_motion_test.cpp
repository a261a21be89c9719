// What the front-end is asked to draw between physics steps: at any display rate a falling body
// moves a little in every frame, evenly, and the camera that follows it keeps its distance.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/program.h"
#include "app/recording_frontend.h"
#include "platform/frame/snapshot_builder.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

class SmoothMotion : public ::testing::TestWithParam<int> {};

TEST_P(SmoothMotion, EveryFrameMovesTheBodyEvenly) {
  const int hertz = GetParam();
  const fs::path data = fs::temp_directory_path() / ("aloft-motion-" + std::to_string(getpid()));
  Options options;
  options.assets = std::string(ALOFT_TEST_DATA) + "/motion";
  options.dataDir = data.string();
  options.logFile = (data / "aloft.log").string();
  // The program goes before its data folder: its store writes there from a thread of its own.
  auto program = std::make_unique<Program>(options);
  auto owned = std::make_unique<RecordingFrontend>(1.0 / hertz);
  RecordingFrontend& recorder = *owned;
  program->useFrontend(std::move(owned));
  ASSERT_EQ(program->start(), 0);
  for (int frame = 0; frame < hertz; ++frame)
    program->step();

  const auto& frames = recorder.frames();
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(hertz));
  // From a quarter second on the body falls fast enough that a frame without a step would show.
  const auto from = static_cast<std::size_t>(hertz / 4);
  auto height = [&](std::size_t i) { return frames[i].meshes.at(0).toWorld[3].y; };
  auto cameraGap = [&](std::size_t i) { return frames[i].camera->position().y - height(i); };
  for (std::size_t i = from; i < frames.size(); ++i) {
    const float fell = height(i - 1) - height(i);
    const float fellBefore = height(i - 2) - height(i - 1);
    EXPECT_GT(fell, 0.0f) << "frame " << i << " at " << hertz << " Hz shows no motion";
    EXPECT_NEAR(fell, fellBefore, 0.2f * fellBefore) << "frame " << i << " at " << hertz << " Hz";
    EXPECT_NEAR(cameraGap(i), cameraGap(from), 1e-3f) << "the camera lags its target";
  }
  program.reset();
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, SmoothMotion, ::testing::Values(60, 120, 144));

TEST(SmoothMotion, ABodyPlacedByGameCodeIsDrawnWhereItWasPut) {
  World world;
  SceneObject& body = world.createObject("Body");
  body.transform().setPosition({0, 100, 0});
  Rigidbody& rigidbody = body.addComponent<Rigidbody>();
  world.createObject("Hull", &body).addComponent<MeshRenderer>();
  for (int frame = 0; frame < 7; ++frame)
    world.runFrame(1.0 / 60.0);
  ASSERT_GT(world.stepFraction(), 0.0);
  rigidbody.setPosition({50, 0, 0});  // a respawn, between steps
  FrameSnapshot frame;
  SnapshotBuilder().buildScene(world, frame);
  ASSERT_EQ(frame.meshes.size(), 1u);
  EXPECT_EQ(glm::vec3(frame.meshes[0].toWorld[3]), glm::vec3(50, 0, 0));
}

}  // namespace
}  // namespace aloft
