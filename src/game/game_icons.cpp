/*
 * Describes each icon as a list of simple parts and registers it under a name. Coordinates fill a
 * unit square with y growing downwards, so angle 0 points right, -pi/2 points up, and rising
 * angles turn clockwise. Later parts lie over earlier ones, which the coin, gear and gift rely on.
 * Icons that need trigonometry or come in variants have their own functions; the rest are written
 * out in addGameIcons().
 */
#include "game/game_icons.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "platform/ui/icon.h"

namespace aloft {

namespace {

constexpr float kPi = glm::pi<float>();
// Colour channels are given out of 255 and scaled to 0..1.
constexpr glm::vec4 kGold{245 / 255.0f, 190 / 255.0f, 40 / 255.0f, 1.0f};
constexpr glm::vec4 kDarkGold{200 / 255.0f, 140 / 255.0f, 20 / 255.0f, 1.0f};

using P = IconPart;

// Ten points around the centre, alternating between radius 0.5 for the tips and 0.2 for the
// notches.
IconDrawing star() {
  glm::vec2 tips[10];
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps by 36 degrees, so even indices are tips and odd ones notches.
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = (i % 2 == 0) ? 0.5f : 0.2f;
    // The centre sits at 0.52 because a five-pointed star reaches less far down than up: the top
    // tip is at y 0.02, the lowest ones at about 0.92.
    tips[i] = {0.5f + r * std::cos(a), 0.52f + r * std::sin(a)};
  }
  IconDrawing d;
  // The outline is concave, so it is split into convex pieces: a triangle for each tip with the
  // notches beside it, then the pentagon of notches. i + 9 stands for i - 1 without going
  // negative: tip 0 uses notches 1 and 9.
  for (int i = 0; i < 10; i += 2)  // five points around a pentagon
    d.push_back(P::polygon({tips[i], tips[(i + 1) % 10], tips[(i + 9) % 10]}));
  d.push_back(P::polygon({tips[1], tips[3], tips[5], tips[7], tips[9]}));
  return d;
}

IconDrawing gear() {
  IconDrawing d;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    // Spokes from the centre, 45 degrees apart; the disc of radius 0.34 hides their inner part, so
    // only the outer 0.14 shows as teeth.
    d.push_back(
        P::line({0.5f, 0.5f}, {0.5f + 0.48f * std::cos(a), 0.5f + 0.48f * std::sin(a)}, 1.8f));
  }
  d.push_back(P::disc({0.5f, 0.5f}, 0.34f));
  // The hub is a translucent black disc that darkens the gear, not a hole cut through it.
  d.push_back(P::disc({0.5f, 0.5f}, 0.14f, glm::vec4(0.0f, 0.0f, 0.0f, 0.43f)));
  return d;
}

// The body and the flared cone share the edge at x 0.3, from y 0.35 to 0.65, so they read as one
// shape.
IconDrawing speaker(bool sound) {
  IconDrawing d = {P::polygon({{0.05f, 0.35f}, {0.3f, 0.35f}, {0.3f, 0.65f}, {0.05f, 0.65f}}),
                   P::polygon({{0.3f, 0.35f}, {0.55f, 0.1f}, {0.55f, 0.9f}, {0.3f, 0.65f}})};
  if (sound) {
    // Both waves are centred on the cone's mouth and span 60 degrees either side of straight
    // right.
    d.push_back(P::arc({0.55f, 0.5f}, 0.2f, -kPi / 3, kPi / 3, 0.8f));
    d.push_back(P::arc({0.55f, 0.5f}, 0.38f, -kPi / 3, kPi / 3, 0.8f));
  } else {
    // The two strokes cross at (0.83, 0.5), in the space the waves would take.
    d.push_back(P::line({0.68f, 0.32f}, {0.98f, 0.68f}));
    d.push_back(P::line({0.98f, 0.32f}, {0.68f, 0.68f}));
  }
  return d;
}

}  // namespace

void addGameIcons(IconShapes& icons) {
  // The gold disc has to come first, since the darker rim and bar are drawn on it.
  icons.add("coin",
            {P::disc({0.5f, 0.5f}, 0.5f, kGold), P::ring({0.5f, 0.5f}, 0.36f, 0.7f, kDarkGold),
             P::box({0.44f, 0.3f}, {0.56f, 0.7f}, 0.0f, kDarkGold)});
  icons.add("star", star());
  // With y downwards, pi to 2 pi is the upper half circle; its ends meet the top of the box at y
  // 0.45.
  icons.add("lock", {P::box({0.15f, 0.45f}, {0.85f, 1.0f}, 0.08f),
                     P::arc({0.5f, 0.45f}, 0.24f, kPi, 2 * kPi)});
  icons.add("play", {P::polygon({{0.2f, 0.05f}, {0.95f, 0.5f}, {0.2f, 0.95f}})});
  icons.add("pause", {P::box({0.18f, 0.1f}, {0.4f, 0.9f}), P::box({0.6f, 0.1f}, {0.82f, 0.9f})});
  icons.add("home", {P::polygon({{0.5f, 0.05f}, {0.98f, 0.5f}, {0.02f, 0.5f}}),
                     P::box({0.18f, 0.48f}, {0.82f, 0.95f})});
  // The arc runs from -63 to 243 degrees, leaving a 54 degree gap at the top; the arrowhead covers
  // its right-hand end.
  icons.add("restart", {P::arc({0.5f, 0.5f}, 0.38f, -kPi * 0.35f, kPi * 1.35f),
                        P::polygon({{0.62f, 0.02f}, {0.95f, 0.22f}, {0.62f, 0.42f}})});
  icons.add("next", {P::polygon({{0.1f, 0.1f}, {0.7f, 0.5f}, {0.1f, 0.9f}}),
                     P::box({0.72f, 0.1f}, {0.9f, 0.9f})});
  icons.add("back", {P::polygon({{0.8f, 0.05f}, {0.8f, 0.95f}, {0.1f, 0.5f}})});
  icons.add("gear", gear());
  icons.add("sound", speaker(true));
  icons.add("mute", speaker(false));
  icons.add("close", {P::line({0.12f, 0.12f}, {0.88f, 0.88f}, 1.3f),
                      P::line({0.88f, 0.12f}, {0.12f, 0.88f}, 1.3f)});
  icons.add("check", {P::line({0.08f, 0.55f}, {0.38f, 0.85f}, 1.3f),
                      P::line({0.38f, 0.85f}, {0.92f, 0.2f}, 1.3f)});
  // Seen from above with the nose up: body, wings, then tailplane.
  icons.add("plane", {P::polygon({{0.45f, 0.02f}, {0.55f, 0.02f}, {0.58f, 0.98f}, {0.42f, 0.98f}}),
                      P::polygon({{0.02f, 0.42f}, {0.98f, 0.42f}, {0.98f, 0.55f}, {0.02f, 0.55f}}),
                      P::polygon({{0.3f, 0.85f}, {0.7f, 0.85f}, {0.7f, 0.95f}, {0.3f, 0.95f}})});
  icons.add("helicopter",
            {P::disc({0.4f, 0.55f}, 0.25f), P::line({0.6f, 0.55f}, {0.98f, 0.5f}),
             P::line({0.02f, 0.2f}, {0.8f, 0.2f}), P::line({0.4f, 0.2f}, {0.4f, 0.35f}),
             P::line({0.15f, 0.9f}, {0.65f, 0.9f}, 0.8f)});
  // The ribbon is translucent black, so it darkens the box and lid beneath it and needs no colour
  // of its own.
  icons.add("gift", {P::box({0.1f, 0.4f}, {0.9f, 0.95f}), P::box({0.05f, 0.28f}, {0.95f, 0.42f}),
                     P::box({0.44f, 0.28f}, {0.56f, 0.95f}, 0.0f, glm::vec4(0, 0, 0, 0.35f)),
                     P::ring({0.38f, 0.2f}, 0.1f, 0.7f), P::ring({0.62f, 0.2f}, 0.1f, 0.7f)});
  icons.add("clock", {P::ring({0.5f, 0.5f}, 0.46f, 1.0f), P::line({0.5f, 0.5f}, {0.5f, 0.2f}),
                      P::line({0.5f, 0.5f}, {0.72f, 0.6f})});
  icons.add("advert", {P::frame({0.0f, 0.2f}, {1.0f, 0.8f}, 0.08f, 0.8f),
                       P::label({0.2f, 0.27f}, 0.45f, "AD")});
  // The triangle's top edge at y 0.45 lies below the disc centres at 0.35 but inside the discs, so
  // no gap shows between the parts.
  icons.add("heart", {P::disc({0.3f, 0.35f}, 0.24f), P::disc({0.7f, 0.35f}, 0.24f),
                      P::polygon({{0.07f, 0.45f}, {0.93f, 0.45f}, {0.5f, 0.92f}})});
  // The lines run between the disc centres, so the discs hide where they end.
  icons.add("share", {P::disc({0.2f, 0.5f}, 0.13f), P::disc({0.8f, 0.18f}, 0.13f),
                      P::disc({0.8f, 0.82f}, 0.13f), P::line({0.2f, 0.5f}, {0.8f, 0.18f}, 0.8f),
                      P::line({0.2f, 0.5f}, {0.8f, 0.82f}, 0.8f)});
  icons.add("cart", {P::polygon({{0.15f, 0.25f}, {0.95f, 0.25f}, {0.85f, 0.65f}, {0.25f, 0.65f}}),
                     P::line({0.0f, 0.12f}, {0.18f, 0.12f}), P::disc({0.32f, 0.85f}, 0.08f),
                     P::disc({0.78f, 0.85f}, 0.08f)});
  icons.add("throttle", {P::box({0.42f, 0.1f}, {0.58f, 0.95f}, 0.05f),
                         P::box({0.2f, 0.2f}, {0.8f, 0.4f}, 0.08f)});
  icons.add("brake", {P::ring({0.5f, 0.5f}, 0.44f, 1.0f), P::ring({0.5f, 0.5f}, 0.26f, 1.0f)});
}

}  // namespace aloft
