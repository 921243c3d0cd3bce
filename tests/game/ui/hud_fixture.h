// Scenes for the HUD tests: the battle scene with the HUD built by the game's own builder, driven
// frame by frame with scripted pointer input; and a bare UI scene for the feedback widgets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/support/battle_test_support.h"
#include "game/ui/battle_hud_builder.h"
#include "game/ui/damage_ui.h"
#include "game/ui/damage_ui_spanwer.h"

namespace hud_test {

using test_support::kDt;

// The centre of a UI object on the screen, in pixels (y down): where a finger would press it.
inline engine::Vec2 ScreenCentre(const engine::Object& o) {
    engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Counts the times an animator enters (or restarts) each state, from one look after every frame.
class StatePlays {
  public:
    void Observe(const engine::Animator& a) {
        const engine::AnimatorStateInfo info = a.CurrentStateInfo();
        if (info.Name != "Idle" && (info.Name != last || info.NormalizedTime <= lastTime)) ++plays[info.Name];
        last = info.Name;
        lastTime = info.NormalizedTime;
    }
    int Count(const std::string& state) const {
        auto it = plays.find(state);
        return it == plays.end() ? 0 : it->second;
    }
    void Clear() { plays.clear(); }

  private:
    std::map<std::string, int> plays;
    std::string last;
    float lastTime = 0.0f;
};

class HudScene {
  public:
    game::BattleHud hud;
    engine::ui::Canvas* canvas = nullptr;
    test_support::BattleScene s;
    engine::Input& input;

    explicit HudScene(int stageIdx = 0, std::function<void(game::GameData&)> tune = {})
        : s(stageIdx, std::move(tune),
            [this](test_support::BattleScene& b) {
                canvas = &engine::ui::CreateCanvas(b.e, "HudCanvas");
                hud = game::BuildBattleHud(b.e, canvas->GetObject(), b.core, b.data);
            }),
          input(s.e.AddModule<engine::Input>()) {
        input.SetScreenSize(1080, 1920);
        s.e.AddModule<engine::ui::EventSystem>(s.e);
    }

    game::BattleModel& Model() { return *s.Model(); }
    game::TurnManager& Turns() { return *s.Turns(); }
    void Run(int frames) { s.Run(frames); }
    void RunSeconds(float seconds) { s.Run(int(seconds / kDt + 0.5f)); }

    // The damage numbers on screen now, in the spawner's child order.
    std::vector<game::DamageUI*> ShownNumbers() {
        std::vector<game::DamageUI*> out;
        for (engine::Object* c : hud.damageNumbers->GetObject().Children())
            if (c->ActiveSelf())
                if (auto* d = c->GetComponent<game::DamageUI>()) out.push_back(d);
        return out;
    }

    // A tap on a UI object: pressed in one frame, released in the next.
    void Tap(const engine::Object& o) {
        const engine::Vec2 p = ScreenCentre(o);
        input.QueuePress(p);
        Run(1);
        input.QueueRelease(p);
        Run(1);
    }
};

// An engine with pointer input, the event system and one canvas, without a battle.
struct UiScene : ::testing::Test {
    engine::Engine e;
    engine::Input& input = e.AddModule<engine::Input>();
    engine::ui::EventSystem& events = e.AddModule<engine::ui::EventSystem>(e);
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(e, "Canvas");

    UiScene() { input.SetScreenSize(1080, 1920); }

    engine::Object& Root() { return canvas.GetObject(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) e.Frame(kDt);
    }
};

}  // namespace hud_test
