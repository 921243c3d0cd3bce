// The battle scene makes copies of templates by name from its builders' constants and from the
// authored data. Every one of those names is checked when the scene is built, so a name that no one
// registered stops the build with a message naming it and the scene, instead of an effect, a cell or
// a notice quietly never showing; the places that make the copies then simply make them.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct BattleSceneData;

// Every template name the battle scene and its data make copies from, each once, in a fixed order.
std::vector<std::string> BattleTemplateNames(const BattleSceneData& data);

// Throws std::runtime_error naming the scene and each of names that no template answers to.
void RequireTemplates(const engine::Engine& engine, const std::string& sceneName,
                      const std::vector<std::string>& names);

}  // namespace game
