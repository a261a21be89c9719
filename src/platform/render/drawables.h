#pragma once
// Every camera, light, mesh and particle effect that is active and enabled now, kept up to date as
// they are activated and deactivated, so the frame snapshot never searches the scene for them.
// Lists are unordered: removal moves the last entry into the gap.

#include <cstdint>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

class World;
class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;

class Drawables : public Service {
 public:
  Drawables();

  // Where a component sits in its list; kept by the component, written only here.
  struct Slot {
    std::size_t index = kNone;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  };

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  const std::vector<ParticleEffect*>& particleEffects() const { return particleEffects_; }

  void add(Camera& c, Slot& slot) { insert(cameras_, &c, slot); }
  void add(Light& l, Slot& slot) { insert(lights_, &l, slot); }
  void add(MeshRenderer& m, Slot& slot) { insert(meshes_, &m, slot); }
  void add(ParticleEffect& p, Slot& slot) { insert(particleEffects_, &p, slot); }
  void remove(Camera&, Slot& slot) { erase(cameras_, slot); }
  void remove(Light&, Slot& slot) { erase(lights_, slot); }
  void remove(MeshRenderer&, Slot& slot) { erase(meshes_, slot); }
  void remove(ParticleEffect&, Slot& slot) { erase(particleEffects_, slot); }

  // A number that grows with every camera activation: the latest of equal priority renders.
  std::uint64_t nextCameraOrder() { return ++cameraOrder_; }

 private:
  template <class T>
  void insert(std::vector<T*>& list, T* item, Slot& slot) {
    if (slot.index != Slot::kNone) return;
    slot.index = list.size();
    list.push_back(item);
  }
  template <class T>
  void erase(std::vector<T*>& list, Slot& slot) {
    if (slot.index == Slot::kNone || slot.index >= list.size()) return;
    T* last = list.back();
    list[slot.index] = last;
    slotOf(*last).index = slot.index;
    list.pop_back();
    slot.index = Slot::kNone;
  }
  static Slot& slotOf(Camera& c);
  static Slot& slotOf(Light& l);
  static Slot& slotOf(MeshRenderer& m);
  static Slot& slotOf(ParticleEffect& p);

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleEffect*> particleEffects_;
  std::uint64_t cameraOrder_ = 0;
};

Drawables& drawables(World& world);

}  // namespace aloft
