/*
 * Passes a behaviour's requests on to its world and the world's routines, and keeps the enabled
 * flag that decides whether its hooks run.
 */
#include "platform/core/behaviour.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace aloft {

Behaviour::~Behaviour() {
  // The slot is released only while it still points here, so a slot that holds another behaviour
  // is left alone.
  if (handle_.table && handle_.table->slot(handle_.index).behaviour == this)
    handle_.table->release(handle_.index);
}

Transform& Behaviour::transform() const {
  return object_->transform();
}
World& Behaviour::world() const {
  return object_->world();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyQueued_ && object_ && object_->live_ && object_->activeInHierarchy_;
}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Off the live scene or under an inactive object only the flag changes; no hook is due.
  if (!object_ || !object_->live_ || !object_->activeInHierarchy_) return;
  World& w = world();
  if (enabled) {
    w.activateBehaviour(*this);
  } else {
    w.deactivateBehaviour(*this, false);
  }
}

void Behaviour::destroy() {
  world().destroy(*this);
}

// Returns 0 when refused. Only the object's state counts here, not the enabled flag.
RoutineId Behaviour::startRoutine(Routine routine) {
  // A routine cannot start on a behaviour whose object is inactive; it would never be resumed.
  if (!object_ || !object_->activeInHierarchy_) return 0;
  return world().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
  world().routines().stop(id);
}
void Behaviour::callAfter(double seconds, std::function<void()> call) {
  world().routines().callAfter(*this, seconds, std::move(call));
}

}  // namespace aloft
