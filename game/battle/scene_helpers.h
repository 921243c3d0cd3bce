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
// name or a template the engine does not know creates nothing and returns null.
engine::Object* SpawnTemplate(engine::Engine& engine, const std::string& templateName,
                              const engine::Weak<engine::Object>& parent = {});

}  // namespace game
