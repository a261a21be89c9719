/*
 * Animates coin images flying to a target and back, as a chain of routines. A run first shows the
 * coins, then starts one movement routine per coin, and each of these hides its coin on arrival
 * and starts the return to the position captured at initialisation. Movement goes through
 * positionOf() and placeAt(), which must agree on units, so that the same stepping works for
 * canvas elements and for world objects.
 */
#include "missions/coin_collect_script.h"

#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace aloft {

namespace {

constexpr float kArrived = 0.1f;  // distance at which a coin counts as there

// Gives canvas units only if the object has a RectTransform and a Canvas above it; otherwise the
// world position. Canvas positions have z = 0.
glm::vec3 positionOf(const SceneObject& object) {
  const RectTransform* rect = object.component<RectTransform>();
  const Canvas* canvas = object.componentInParent<Canvas>();
  if (!rect || !canvas) return object.transform().position();
  const glm::vec2 centre = canvasRect(object, canvas->referenceResolution).centre();
  return {centre.x, centre.y, 0.0f};
}

void placeAt(SceneObject& object, const glm::vec3& position) {
  RectTransform* rect = object.component<RectTransform>();
  if (!rect || !object.componentInParent<Canvas>()) {
    object.transform().setPosition(position);
    return;
  }
  // The rectangle's own position need not equal its centre on the canvas, so it is shifted by the
  // difference instead of overwritten. Moving a centre from (100, 50) to (130, 40) adds (30, -10).
  const glm::vec3 now = positionOf(object);
  rect->position += glm::vec2(position.x - now.x, position.y - now.y);
}

}  // namespace

void CoinCollectScript::describe(TypeBuilder<CoinCollectScript>& type) {
  type.field("spriteObjects", &CoinCollectScript::spriteObjects);
  type.field("canvasTargetPosition", &CoinCollectScript::canvasTargetPosition);
  type.field("moveSpeed", &CoinCollectScript::moveSpeed);
  type.field("delayBetweenObjects", &CoinCollectScript::delayBetweenObjects);
  type.operation("StartCollectingFunction", &CoinCollectScript::StartCollectingFunction);
}

// Published so that CallAnimation can find this script without a reference to it.
void CoinCollectScript::created() {
  LiveBehaviours::of(world()).publish(*this);
}

void CoinCollectScript::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
}

void CoinCollectScript::initialise() {
  // Sized to match spriteObjects even where an entry is empty, so that one index serves both
  // lists.
  initialPositions.assign(spriteObjects.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i < spriteObjects.size(); ++i)
    if (const SceneObject* coin = spriteObjects[i].get()) initialPositions[i] = positionOf(*coin);
}

void CoinCollectScript::StartCollectingFunction() {
  startRoutine(StartCollecting());
}

Routine CoinCollectScript::StartCollecting() {
  for (std::size_t i = 0; i < spriteObjects.size(); ++i) {
    if (SceneObject* coin = spriteObjects[i].get()) coin->setActive(true);
    co_await waitSeconds(0.01);
  }
  // A short pause after the last coin has appeared, before the first one leaves.
  co_await waitSeconds(0.05);
  startRoutine(StartObjectsMovement());
}

glm::vec3 CoinCollectScript::CanvasToWorldPosition() const {
  glm::vec3 target = positionOf(canvasTargetPosition->object());
  // Flattens the target to z = 0, the depth positionOf() gives canvas coins.
  target.z = 0.0f;
  return target;
}

Routine CoinCollectScript::StartObjectsMovement() {
  if (!canvasTargetPosition) {
    world().log().write("Canvas target position is not assigned.");
    co_return;
  }
  for (std::size_t i = 0; i < spriteObjects.size(); ++i) {
    // Each coin flies in its own routine, so a coin can leave while earlier ones are still under
    // way. The target is read at each departure, so later coins follow a target that has moved.
    if (spriteObjects[i] && canvasTargetPosition)
      startRoutine(MoveObject(spriteObjects[i], CanvasToWorldPosition(), i));
    co_await waitSeconds(delayBetweenObjects);
  }
}

bool CoinCollectScript::stepTowards(SceneObject& coin, const glm::vec3& target) {
  const glm::vec3 from = positionOf(coin);
  const glm::vec3 gap = target - from;
  const float distance = glm::length(gap);
  if (distance <= kArrived) return false;
  const float step = moveSpeed * static_cast<float>(world().time().deltaTime());
  // At speed 5 and a 0.02 s frame the step is 0.1: a coin 2 units away covers 0.1 / 2 of the gap.
  // A step as long as the distance lands exactly on the target, so the coin can't overshoot and
  // swing around it. The check above keeps the divisor over 0.1, and a frame time of 0 leaves the
  // coin in place, still on its way.
  placeAt(coin, step >= distance ? target : from + gap * (step / distance));
  return true;
}

// The parameters are taken by value because the routine outlives the call that started it. The
// coin is tested again each frame, as it may be destroyed during the flight.
Routine CoinCollectScript::MoveObject(Ref<SceneObject> coin, glm::vec3 targetPosition,
                                      std::size_t index) {
  while (coin && stepTowards(*coin, targetPosition))
    co_await nextFrame();
  if (!coin) co_return;
  // Hidden before the return starts, so the slide back is not seen.
  coin->setActive(false);
  co_await waitSeconds(0.5);
  // initialPositions is a public list, so its length is checked before it is indexed.
  if (index < initialPositions.size())
    startRoutine(MoveObjectBackToInitialPosition(coin, initialPositions[index]));
}

Routine CoinCollectScript::MoveObjectBackToInitialPosition(Ref<SceneObject> coin,
                                                           glm::vec3 initialPosition) {
  while (coin && stepTowards(*coin, initialPosition))
    co_await nextFrame();
}

}  // namespace aloft
