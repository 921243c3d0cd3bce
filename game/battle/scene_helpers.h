// Small steps on authored scene references that may be missing: a missing optional reference
// skips the step.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace game {

inline void SetActive(const engine::Weak<engine::Object>& object, bool active) {
    if (engine::Object* o = object.Get()) o->SetActive(active);
}
inline bool IsActive(const engine::Weak<engine::Object>& object) {
    engine::Object* o = object.Get();
    return o && o->ActiveSelf();
}

// A copy of the named template, as a child of parent (at the parent's place) when given. An empty
// name creates nothing and returns null; a name no template answers to throws (the scene checks its
// names when it is built).
engine::Object* SpawnTemplate(engine::Engine& engine, const std::string& templateName,
                              const engine::Weak<engine::Object>& parent = {});

}  // namespace game
