// A headless battle scene with the perk panel: the battle core, a UI canvas of the reference size
// with the event system, the perk pieces built by the game's own builder, and a small perk table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/perks/perk_manager.h"
#include "game/perks/perk_panel_builder.h"
#include "game/perks/perk_select_list_ui.h"
#include "game/support/battle_test_support.h"

namespace perk_test {

using game::CellColor;
using game::PerkData;
using game::PerkEffectType;

// Every log line while alive, as "info: text" or "error: text".
class LogLines {
  public:
    LogLines() {
        id_ =
            engine::log::AddListener([this](engine::log::Level level, std::string_view, std::string_view m) {
                Lines.push_back(std::string(level == engine::log::Level::Error ? "error: " : "info: ") +
                                std::string(m));
            });
    }
    ~LogLines() { engine::log::RemoveListener(id_); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : Lines) n += l == line;
        return n;
    }
    std::vector<std::string> Lines;

  private:
    int id_ = 0;
};

struct PerkSpec {
    std::string Id;
    CellColor Color = CellColor::Normal;
    int NeedLevel = 0;
    int ObtainableCount = 1;
    std::string Prerequisite;
    std::vector<game::PerkEffectData> Effects;
};

// Builds a table in place; prerequisites name earlier or later ids.
inline void FillPerkTable(game::GameData& d, const std::vector<PerkSpec>& specs) {
    d.PerkTable.clear();
    d.PerkTable.reserve(specs.size());
    for (const PerkSpec& s : specs) {
        PerkData p;
        p.Id = s.Id;
        p.Image = "perks/" + s.Id + ".svg";
        p.Color = s.Color;
        p.NeedLevel = s.NeedLevel;
        p.ObtainableCount = s.ObtainableCount;
        p.DescriptionEn = s.Id + " text";
        p.Effects = s.Effects;
        d.PerkTable.push_back(std::move(p));
    }
    for (size_t i = 0; i < specs.size(); ++i)
        if (!specs[i].Prerequisite.empty()) d.PerkTable[i].Prerequisites = d.FindPerk(specs[i].Prerequisite);
}

struct SceneOptions {
    int stageIdx = 0;  // the test data's stage 1 has heart, blue and purple cells
    game::stageCellType colours = game::stageCellType::none;  // none: keep the stage's own
    int levels = 6;                                           // levels of 10 experience each
};

class PerkScene {
  public:
    explicit PerkScene(std::vector<PerkSpec> specs, SceneOptions o = {})
        : battle(
              o.stageIdx,
              [specs, o](game::GameData& d) {
                  d.GameConstants.ExpForLevel.assign(size_t(o.levels), 10);
                  if (o.colours != game::stageCellType::none)
                      for (auto& stage : d.StageTable.Stages) stage.StageCellType = o.colours;
                  FillPerkTable(d, specs);
              },
              [this](test_support::BattleScene& s) {
                  engine::ui::Canvas& canvas = engine::ui::CreateCanvas(s.e, "HUD");
                  hud = canvas.GetObject().Handle();
                  panel = game::BuildPerkPanel(s.e, canvas.GetObject(), s.data);
              }) {
        input.SetScreenSize(1080, 1920);
    }

    // Filled while the scene is built, so declared before it.
    engine::Weak<engine::Object> hud;
    game::PerkPanel panel;
    test_support::BattleScene battle;
    engine::Input& input = battle.e.AddModule<engine::Input>();
    engine::ui::EventSystem& events = battle.e.AddModule<engine::ui::EventSystem>(battle.e);

    game::PerkManager& Manager() { return *panel.Manager.Get(); }
    game::PerkSelectListUI& List() { return *panel.List.Get(); }
    bool PanelShown() const { return panel.Panel && panel.Panel->ActiveInHierarchy(); }
    const PerkData* Perk(const std::string& id) const { return battle.data.FindPerk(id); }
    std::vector<std::string> OfferedIds() {
        std::vector<std::string> ids;
        for (const PerkData* p : List().Offered()) ids.push_back(p->Id);
        return ids;
    }
    std::vector<std::string> EligibleIds() {
        std::vector<std::string> ids;
        for (const PerkData* p : Manager().EligiblePerks()) ids.push_back(p->Id);
        return ids;
    }
    // Whether slot i's object is shown.
    bool SlotShown(int i) {
        auto* item = List().Items.at(size_t(i)).Get();
        return item && item->GetObject().ActiveInHierarchy();
    }
    void GainLevels(int levels) { battle.Model()->ExpModel().GetExp(10 * levels); }
    void Frame(int n = 1) { battle.Run(n); }
    // Runs frames until the open choice takes presses (it ignores them for a moment after opening).
    void PastOpenGuard() {
        for (int n = 0; n < 600 && List().IsOpen() && !List().AcceptsPresses(); ++n) Frame();
    }
    // Clicks slot i with a scripted finger, once the choice takes presses: press and release over
    // its centre on two frames.
    void ClickSlot(int i) {
        PastOpenGuard();
        auto rect = List().SlotScreenRect(i);
        ASSERT_TRUE(rect.has_value()) << "slot " << i << " shows no candidate";
        const engine::Vec2 centre{rect->x + rect->w / 2, rect->y + rect->h / 2};
        engine::ScriptPointer p;
        p.Press(0, centre).Release(1);
        input.Play(p.Script());
        Frame(2);
    }
};

inline game::PerkEffectData Effect(PerkEffectType t, CellColor c = CellColor::Normal, int v = 0) {
    return {t, c, v};
}

}  // namespace perk_test
