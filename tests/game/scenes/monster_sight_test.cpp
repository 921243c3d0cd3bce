// A monster where it arrives and where it strikes from is never hidden by the HUD: the HUD draws
// above the battle, so no opaque piece of its strip or band (the hero standing on the band and the
// speed switch among them), nor the first run's hint band, may lie over a monster's picture at a
// spawn point or at the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/turn_manager.h"
#include "game/combat/monster.h"
#include "game/combat/monster_template_data.h"
#include "game/scenes/start_scene.h"
#include "game/support/shipped_battle_test.h"
#include "game/ui/ui_space.h"

namespace {

// A HUD piece at least this opaque hides what is under it.
constexpr float kSightHidingAlpha = 0.5f;

class MonsterSightTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        game::RegisterBattleScene(e, *data, &projectiles);
        Play(0);
        ASSERT_GT(RunUntil([] { return !game::Monster::MonsterContainer.Get().empty(); }, 60 * 10), 0);
        ASSERT_GT(RunUntil([] { return game::TurnManager::Instance()->CurrentTurn() == game::Turn::Player; },
                           60 * 10),
                  0);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    // Every object under the HUD's top strip and middle band and the first-run hints, by id, with
    // its name.
    std::unordered_map<uint64_t, std::string> HudPieceIds() {
        std::unordered_map<uint64_t, std::string> ids;
        std::vector<engine::Object*> stack;
        // The first run's hints too: stage 1 on a fresh store shows them in the player's turn.
        for (const char* layer : {"HudTop", "HudMiddle", "FirstRunGuide"}) {
            engine::Object* o = e.FindObject(layer);
            if (!o) throw std::runtime_error(std::string("no ") + layer);
            stack.push_back(o);
        }
        while (!stack.empty()) {
            engine::Object* o = stack.back();
            stack.pop_back();
            ids[o->Id()] = o->Name();
            for (engine::Object* c : o->Children()) stack.push_back(c);
        }
        return ids;
    }
    // A world rectangle on the UI's screen, in pixels with y down, as the draw list has them.
    engine::Rect OnScreen(engine::Rect world) {
        const engine::Vec2 a = game::WorldToUiPoint(e, {world.x, world.y});
        const engine::Vec2 b = game::WorldToUiPoint(e, {world.x + world.w, world.y + world.h});
        const float h = engine::ui::UiScreenSize(e).y;
        return {std::min(a.x, b.x), h - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

TEST_F(MonsterSightTest, NoOpaqueHudPieceLiesOverAMonsterAtASpawnPointOrAtTheFloor) {
    const game::BattleAreaData& area = data->Monsters.Area;
    game::Monster* monster = game::Monster::MonsterContainer.Get().front();
    const std::unordered_map<uint64_t, std::string> hud = HudPieceIds();
    struct Place {
        std::string what;
        engine::Vec2 at;
    };
    std::vector<Place> places;
    for (const game::SpawnBox& box : area.SpawnBoxes) {
        const std::string column = "column at x " + std::to_string(box.Center.x);
        // The highest it can arrive at, each side of its box, and the floor it strikes from.
        for (float side : {-1.0f, 1.0f})
            places.push_back({column + ", spawn", {box.Center.x + side * box.Extents.x, box.Center.y + box.Extents.y}});
        places.push_back({column + ", floor", {box.Center.x, area.yMin}});
    }
    ASSERT_GE(places.size(), 9u);
    for (const Place& place : places) {
        monster->GetObject().SetPosition(place.at);
        Run(30);  // anything that makes way for it has had the time to
        const engine::Rect body = OnScreen(monster->DrawnRect());
        ASSERT_GT(body.w * body.h, 0.0f) << place.what;
        for (const engine::ui::UiDrawItem& item : engine::ui::CollectUiDrawList(e)) {
            if (!hud.count(item.objectId) || item.color.a < kSightHidingAlpha) continue;
            const engine::Rect& r = item.screenRect;
            const bool over = r.x < body.x + body.w && body.x < r.x + r.w && r.y < body.y + body.h &&
                              body.y < r.y + r.h;
            EXPECT_FALSE(over) << place.what << ": " << hud.at(item.objectId) << " at (" << r.x << ", "
                               << r.y << ", " << r.w << " x " << r.h << ") over the monster at (" << body.x
                               << ", " << body.y << ", " << body.w << " x " << body.h << ")";
        }
    }
}

}  // namespace
