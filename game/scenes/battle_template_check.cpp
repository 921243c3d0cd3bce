/*
 * Gathers the names of the templates the battle copies and holds them against an engine's
 * registrations. BattleTemplateNames merges the builders' constants with names found in the
 * authored data, and RequireTemplates checks such a list in one pass, collecting the gaps before
 * it throws. Registration therefore has to come before the check.
 */
#include "game/scenes/battle_template_check.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "game/battle/battle_scene_core.h"
#include "game/board/board_templates.h"
#include "game/presentation/hero_effects.h"
#include "game/scenes/battle_scene.h"
#include "game/ui/hud_templates.h"

namespace game {

std::vector<std::string> BattleTemplateNames(const BattleSceneData& data) {
    std::vector<std::string> names;
    // Drops empty names, so a field left blank demands no template, and repeats, keeping the order
    // of first appearance.
    auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    namespace tpl = battle_templates;
    for (const char* n : {tpl::kFeverReady, tpl::kFeverReadyVfx, tpl::kFeverNotYourTurn, tpl::kFeverNotFull,
                          tpl::kTurnNoticeYourTurn, tpl::kTurnNoticeEnemyTurn, tpl::kFeverStart, tpl::kAttackStartVfx,
                          hud::kDamageNumberTemplate, hud::kTouchVfxTemplate, hud::kTouchVfxLoopTemplate,
                          kAttackEndVfxTemplate})
        add(n);
    for (const std::string& n : BoardTemplateNames()) add(n);
    for (const CellTemplate& c : CellPrefabsOf(data.Game)) add(c.Name);
    for (const auto& m : data.Monsters.Templates) {
        add(m.Id);
        // A boss notice name counts only with its flag set; otherwise it may name something
        // unregistered.
        if (m.useBossNotice) add(m.BossNotice);
        add(m.destroyVfx);
        add(m.attackVfx);
    }
    auto addWaves = [&add](const StageData& s) {
        // Waves name monsters separately from the monster table, so a name that only a wave uses
        // is still listed.
        for (const auto& w : s.Waves)
            for (const auto& m : w.Monsters) add(m.MonsterPrefab);
    };
    for (const StageData& s : data.Game.StageTable.Stages) addWaves(s);
    addWaves(data.Game.TestStage);
    for (const auto& [color, id] : data.Bullets.ColorProjectiles) add(id);
    return names;
}

void RequireTemplates(const engine::Engine& e, const std::string& sceneName, const std::vector<std::string>& names) {
    // With "A" and "B" both missing the list reads "A", "B"; it stays empty when every name is
    // found.
    std::string missing;
    for (const std::string& n : names)
        if (!e.HasTemplate(n)) missing += (missing.empty() ? "\"" : ", \"") + n + "\"";
    if (!missing.empty())
        throw std::runtime_error("scene \"" + sceneName + "\" makes copies of templates no one registered: " + missing);
}

}  // namespace game
