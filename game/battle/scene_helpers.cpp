/*
 * Creates template copies for scene code, placed where their parent is.
 */
#include "game/battle/scene_helpers.h"

#include "engine/core/engine.h"

namespace game {

engine::Object* SpawnTemplate(engine::Engine& engine, const std::string& templateName,
                              const engine::Weak<engine::Object>& parent) {
    if (templateName.empty()) return nullptr;
    engine::Object* p = parent.Get();
    // Without a live parent the copy gets a default position and no parent.
    return &engine.Instantiate(templateName, p ? p->Position() : engine::Vec2{}, 0.0f, p);
}

}  // namespace game
