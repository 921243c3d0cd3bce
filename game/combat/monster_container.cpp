/*
 * Hands out monsters by template name from pools kept in a map. Spawn goes through GetPool, which
 * makes a missing pool, and the pool calls back into CreateMonster when it needs a new copy and
 * DestroyMonster when it discards one. Each copy accepted carries a weak link to its pool, the way
 * back for Release.
 */
#include "game/combat/monster_container.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace game {

Monster* MonsterContainer::Spawn(const std::string& templateName, float hpMultiplier) {
    Monster* mon = GetPool(templateName).Get();
    // Set before Init because MaxHp is computed from it: 1.5 on a basic 10 gives 15.
    mon->HpMultiplier = hpMultiplier;
    mon->Init();
    mon->GetObject().SetActive(true);
    return mon;
}

const MonsterPool* MonsterContainer::FindPool(const std::string& templateName) const {
    auto it = pools.find(templateName);
    return it == pools.end() ? nullptr : it->second.get();
}

MonsterPool& MonsterContainer::GetPool(const std::string& templateName) {
    auto it = pools.find(templateName);
    if (it != pools.end()) return *it->second;
    engine::ObjectPoolSettings<Monster*> settings;
    // The name is captured by value since the callback outlives this call's argument.
    settings.Create = [this, templateName] { return CreateMonster(templateName); };
    settings.OnDestroy = [this](Monster*& mon) { DestroyMonster(mon); };
    settings.CollectionCheck = true;
    settings.DefaultCapacity = kPoolCapacity;
    settings.MaxSize = kPoolMaxSize;
    auto pool = std::make_shared<MonsterPool>(std::move(settings));
    MonsterPool& ref = *pool;
    pools.emplace(templateName, std::move(pool));
    return ref;
}

Monster* MonsterContainer::CreateMonster(const std::string& templateName) {
    engine::Engine& engine = GetEngine();
    if (!engine.HasTemplate(templateName))
        throw std::runtime_error("unknown monster template \"" + templateName + "\"");
    engine::Object& copy = engine.Instantiate(templateName, GetObject().Position(), 0.0f, &GetObject());
    Monster* mon = copy.GetComponent<Monster>();
    if (!mon) {
        // The copy already hangs under the container, so it is removed before the throw rather
        // than left behind.
        copy.SetActive(false);
        engine.Destroy(&copy);
        throw std::runtime_error("monster template \"" + templateName + "\" has no Monster component");
    }
    if (!mon->HpPrefab) {
        copy.SetActive(false);
        engine.Destroy(&copy);
        throw std::runtime_error("monster template \"" + templateName + "\" has no hit-point bar");
    }
    // GetPool stores the pool before Spawn calls Get; without that entry, at would throw.
    mon->Pool = pools.at(templateName);
    return mon;
}

void MonsterContainer::DestroyMonster(Monster* mon) {
    GetEngine().Destroy(&mon->GetObject());
}

}  // namespace game
