// Base of a component of which one lives in a scene and which the rest of the scene reaches through
// T::Instance(). The slot is filled at creation and cleared at destruction, so every scene load
// registers its own object afresh. There is deliberately no guard against a second object: the newer
// one takes the slot, and destroying either clears it.
#pragma once

#include <typeinfo>

#include "engine/core/component.h"

namespace TesselLib::Engine {

template <class T>
class SingletonBehaviourOnScene : public engine::Component {
  public:
    static T* Instance() { return instance_; }

  protected:
    SingletonBehaviourOnScene() = default;

    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        if (!self) throw std::bad_cast();  // derived with a type parameter other than itself
        instance_ = self;
    }
    void OnDestroy() override { instance_ = nullptr; }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace TesselLib::Engine
