// The battle scene's monster pools: one pool per monster template, created on first use. Inactive
// copies wait under the container's object; Spawn hands one out ready to be placed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/combat/monster.h"

namespace game {

class MonsterContainer : public engine::Component {
  public:
    static constexpr int kPoolCapacity = 10;
    static constexpr int kPoolMaxSize = 10000;

    // Takes a monster of the named template from its pool (creating pool or copy as needed), sets its
    // hit-point multiplier, initialises and activates it. The caller places it. Throws
    // std::runtime_error for an unknown template or one without a Monster.
    Monster* Spawn(const std::string& templateName, float hpMultiplier);

    // The pool of a template, or null before its first Spawn.
    const MonsterPool* FindPool(const std::string& templateName) const;

  private:
    MonsterPool& GetPool(const std::string& templateName);
    Monster* CreateMonster(const std::string& templateName);
    void DestroyMonster(Monster* mon);

    std::map<std::string, std::shared_ptr<MonsterPool>> pools;
};

}  // namespace game
