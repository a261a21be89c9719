// A ghost track flies between its poses by the timer's time, holds at its ends, and is read back
// as written; a damaged file is an error naming the file and the line, never a track.

#include "game/ghost_track.h"

#include <gtest/gtest.h>

namespace aloft {
namespace {

// These tests run one small track, two poses a second apart and a checkpoint between them, through
// playback by time and through writing and parsing. The parser is then fed damaged texts, some
// typed out and some cut from or added to the well-formed text. Each must give no track and one
// exact message.
GhostTrack twoPoses() {
  GhostTrack track;
  track.poses = {{1.0f, {0, 0, 0}, glm::quat(1, 0, 0, 0)},
                 {2.0f, {10, 20, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
  track.checkpoints = {1.5f};
  return track;
}

TEST(GhostTrack, BlendsBetweenPosesAndHoldsAtTheEnds) {
  const GhostTrack track = twoPoses();
  struct Case {
    float time;
    glm::vec3 position;
    float yawDegrees;
  };
  // The times cover before the first pose, exactly on it, between the two, on the last and long
  // after it. At 1.25 a quarter of the second has passed, so a quarter of (10, 20, 0) is (2.5, 5,
  // 0) and a quarter of 90 degrees is 22.5.
  for (const Case& c :
       {Case{0.0f, {0, 0, 0}, 0.0f}, Case{1.0f, {0, 0, 0}, 0.0f}, Case{1.25f, {2.5f, 5, 0}, 22.5f},
        Case{2.0f, {10, 20, 0}, 90.0f}, Case{9.0f, {10, 20, 0}, 90.0f}}) {
    const GhostPose pose = track.at(c.time);
    EXPECT_NEAR(glm::distance(pose.position, c.position), 0.0f, 1e-4f) << c.time;
    // The angle says nothing of its axis; it serves as yaw because both poses turn about y alone.
    EXPECT_NEAR(glm::degrees(glm::angle(pose.rotation)), c.yawDegrees, 1e-2f) << c.time;
  }
}

TEST(GhostTrack, ReadsBackWhatItWrote) {
  const GhostTrack track = twoPoses();
  std::string error;
  const std::optional<GhostTrack> read = parseGhostTrack(ghostTrackText(track), "a.ghost", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->checkpoints, track.checkpoints);
  ASSERT_EQ(read->poses.size(), 2u);
  EXPECT_EQ(read->poses[1].position, track.poses[1].position);
  // A dot product of 1 means the same rotation with the same sign, with room for rounding; the
  // negated quaternion would give -1.
  EXPECT_NEAR(glm::dot(read->poses[1].rotation, track.poses[1].rotation), 1.0f, 1e-6f);
}

TEST(GhostTrack, ADamagedFileIsAnErrorAtItsLine) {
  const std::string good = ghostTrackText(twoPoses());
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "a.ghost:0: an empty file"},
      {"aloft-replay 1\n", "a.ghost:1: not a ghost track"},
      {"aloft-ghost 9\ne\n", "a.ghost:1: format 9 is not known"},
      {good.substr(0, good.rfind("e\n")), "a.ghost:4: cut short: it has no end mark"},
      {"aloft-ghost 1\np 1 2 3\ne\n",
       "a.ghost:2: a pose needs a time, three coordinates and four of a rotation"},
      {"aloft-ghost 1\np 1 0 0 0 0 0 0 0\ne\n", "a.ghost:2: a pose that is no place"},
      {"aloft-ghost 1\np 1 nan 0 0 0 0 0 1\ne\n",
       "a.ghost:2: a pose needs a time, three coordinates and four of a rotation"},
      {"aloft-ghost 1\np 2 0 0 0 0 0 0 1\np 1 0 0 0 0 0 0 1\ne\n",
       "a.ghost:3: a pose earlier than the one before"},
      {"aloft-ghost 1\nc\ne\n", "a.ghost:2: a checkpoint without its time"},
      {"aloft-ghost 1\nx 1\ne\n", "a.ghost:2: \"x\" is no record of a ghost track"},
      {"aloft-ghost 1\ne\n", "a.ghost:2: a track without a pose"},
      {good + "p 3 0 0 0 0 0 0 1\n", "a.ghost:6: a line after the end"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseGhostTrack(c.text, "a.ghost", error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace aloft
