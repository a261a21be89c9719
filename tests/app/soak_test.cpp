// Soak: seeded Career flights with random stick input over the autopilot's and random frame
// hitches of 0 to 250 ms. Every frame every body's state is finite; at the end the balance grew by
// exactly what the pickups that were taken pay. CI flies a few; scripts/soak flies many under the
// sanitizers (ALOFT_SOAK_FLIGHTS flights from seed ALOFT_SEED; a failure names its seed).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/program.h"
#include "missions/balloon_pop.h"
#include "missions/career_manager.h"
#include "platform/core/live_behaviours.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "progress/keys.h"
#include "support/test_seed.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 15;
constexpr double kFlightSeconds = 90.0;  // of game time per flight; ALOFT_SOAK_SECONDS sets another

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What every pickup of the level pays while it is still there: 25 a checkpoint, 50 a balloon.
struct Pickup {
  Ref<SceneObject> object;
  int pays = 0;
};

void collectPickups(SceneObject& object, std::vector<Pickup>& out) {
  if (object.compareTag("Checkpoint")) out.push_back({&object, 25});
  if (object.component<BalloonPop>()) out.push_back({&object, 50});
  for (std::size_t i = 0; i < object.childCount(); ++i)
    collectPickups(object.child(i), out);
}

// What the flights did, for the summary line.
struct Tally {
  int won = 0, crashed = 0, timedOut = 0, coins = 0, hitches = 0;
};

// One flight; returns "" or what went wrong.
std::string fly(unsigned seed, Tally& tally) {
  std::mt19937 random(seed);
  const int level = static_cast<int>(seed % kLevels);
  const fs::path data = fs::temp_directory_path() / ("aloft-soak-" + std::to_string(seed));
  fs::remove_all(data);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = data.string();
  options.startScene = "1st Mode";
  options.autopilot = true;
  options.storeSets = {{"currentlvlindex", std::to_string(level)}, {"Unlocked", "15"}};
  std::string problem;
  {
    Program program(options);
    if (program.start() != 0) return "the program did not start";
    World& world = program.world();
    program.step();
    CareerManager* manager = live<CareerManager>(world);
    if (!manager) return "no Career manager";
    std::vector<Pickup> pickups;
    collectPickups(*manager->LEVELS[level], pickups);
    const int balanceAtStart = world.store().readInt(keys::kCoinCount);

    std::uniform_real_distribution<float> stick(-1.0f, 1.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double holdUntil = 0.0;
    bool ownStick = false;
    float roll = 0.0f, pitch = 0.0f, yaw = 0.0f;
    const double seconds = test::sizeFromEnvironment("ALOFT_SOAK_SECONDS", kFlightSeconds);
    while (problem.empty() && world.time().time() < seconds &&
           !manager->WinPanel->activeInHierarchy() && !manager->FailPanel->activeInHierarchy()) {
      program.beforeFrame();  // the autopilot presses the buttons and sets its stick
      if (world.time().realTime() >= holdUntil) {
        holdUntil = world.time().realTime() + 0.2 + 1.3 * unit(random);
        ownStick = unit(random) < 0.15;
        roll = stick(random), pitch = stick(random), yaw = stick(random);
      }
      if (ownStick) {
        world.input().setAxis("Mouse X", roll);
        world.input().setAxis("Mouse Y", pitch);
        world.input().setAxis("Horizontal", yaw);
      }
      const bool hitch = unit(random) < 0.03;
      const double dt = hitch ? 0.25 * unit(random) : 1.0 / 60.0;
      tally.hitches += hitch ? 1 : 0;
      world.runFrame(dt);
      program.afterFrame();
      for (Behaviour* b : world.behaviours())
        if (auto* body = dynamic_cast<Rigidbody*>(b);
            body && (!finite(body->position()) || !finite(body->velocity()) ||
                     !finite(body->angularVelocity())))
          problem = "a body's state is not finite on " + body->object().path();
    }
    int taken = 0;
    for (const Pickup& p : pickups)
      if (!p.object) taken += p.pays;
    const int earned = world.store().readInt(keys::kCoinCount) - balanceAtStart;
    tally.coins += earned;
    if (problem.empty() && earned != taken)
      problem = "the balance grew by " + std::to_string(earned) + " but the pickups taken pay " +
                std::to_string(taken);
    tally.won += manager->WinPanel->activeInHierarchy() ? 1 : 0;
    tally.crashed += manager->FailPanel->activeInHierarchy() ? 1 : 0;
    tally.timedOut += world.time().time() >= seconds ? 1 : 0;
    std::printf("soak flight %u: level %d, %s, %d coins for %d taken%s%s\n", seed, level + 1,
                manager->WinPanel->activeInHierarchy()    ? "won"
                : manager->FailPanel->activeInHierarchy() ? "failed"
                                                          : "flying",
                earned, taken, problem.empty() ? "" : ": ", problem.c_str());
    std::fflush(stdout);
  }
  fs::remove_all(data);
  return problem;
}

TEST(Soak, RandomFlightsStayFiniteAndPayWhatTheyPickUp) {
  const int flights = test::sizeFromEnvironment("ALOFT_SOAK_FLIGHTS", 3);
  const unsigned first = test::testSeed("Soak");
  int failed = 0;
  Tally tally;
  for (int i = 0; i < flights; ++i) {
    const unsigned seed = first + static_cast<unsigned>(i);
    const std::string problem = fly(seed, tally);
    EXPECT_EQ(problem, "") << "flight seed " << seed << " (ALOFT_SEED=" << seed
                           << " ALOFT_SOAK_FLIGHTS=1 replays it)";
    failed += problem.empty() ? 0 : 1;
  }
  std::printf(
      "soak: %d flights from seed %u: %d failed a check; %d won, %d ended in a fail panel, %d "
      "flew %d s; %d coins paid for pickups; %d frame hitches\n",
      flights, first, failed, tally.won, tally.crashed, tally.timedOut,
      test::sizeFromEnvironment("ALOFT_SOAK_SECONDS", static_cast<int>(kFlightSeconds)),
      tally.coins, tally.hitches);
}

}  // namespace
}  // namespace aloft
