#pragma once
// Coins that fly to the coin counter: a run shows the coin images one after another, then sends
// them off one by one to a target element; each vanishes on arrival and slides back, unseen, to
// where it started, ready for the next run. It only moves and shows images; it pays nothing.
//
// Positions are canvas units for user-interface elements (the centre of the element's rectangle at
// the canvas's reference size) and world units otherwise. Coins and target under the same panel
// with the same anchor meet exactly at any window size.

#include <vector>

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace aloft {

class CoinCollectScript : public Behaviour {
 public:
  static void describe(TypeBuilder<CoinCollectScript>& type);

  std::vector<Ref<SceneObject>> spriteObjects;  // the coins, in the order they appear and fly
  Ref<RectTransform> canvasTargetPosition;      // where they fly to
  float moveSpeed = 5.0f;                       // units per second of game time
  float delayBetweenObjects = 0.4f;             // game seconds between two departures
  std::vector<glm::vec3> initialPositions;      // captured at initialisation, one per coin

  // Starts one run; runs started while one is going move the same coins alongside it.
  void StartCollectingFunction();

  void created() override;
  void initialise() override;
  void destroyed() override;

 private:
  Routine StartCollecting();
  Routine StartObjectsMovement();
  Routine MoveObject(Ref<SceneObject> coin, glm::vec3 targetPosition, std::size_t index);
  Routine MoveObjectBackToInitialPosition(Ref<SceneObject> coin, glm::vec3 initialPosition);
  glm::vec3 CanvasToWorldPosition() const;
  // One frame's move of at most moveSpeed x frame time; false once within 0.1 of `target`.
  bool stepTowards(SceneObject& coin, const glm::vec3& target);
};

}  // namespace aloft
