// Every monster of every stage, wherever its spawn box or fixed point puts it and down to the floor
// it walks to, stays wholly in the battle's view: inside the screen's sides, under the HUD's top
// strip and above its middle band, so the player sees it arrive and strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas.h"
#include "game/combat/monster_template_data.h"
#include "game/scenes/start_scene.h"
#include "game/support/shipped_battle_test.h"

namespace {

// How far a monster's drawing reaches from its position, animation included: the walk's hops and
// sway, the attack's rear-up and lunge, and the hit-point bar above it.
struct MonsterReach {
    float side = 0, up = 0, down = 0;
};
MonsterReach ReachOf(const game::MonsterTemplateData& t) {
    const float half = t.ArtSize.y * 0.5f;
    const float barTop = t.HpBarOffset.y + 0.065f;
    return {t.ArtSize.x * 0.5f + 0.05f, std::max(half * 1.12f + 0.14f, barTop), half + 0.16f};
}

// The part of the world the player sees between the HUD's bands, in world units.
struct View {
    float left = 0, right = 0, bottom = 0, top = 0;
};

class MonsterViewBoundsTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        game::RegisterBattleScene(e, *data, &projectiles);
        ASSERT_EQ(game::StartStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
        e.Frame(test_support::kDt);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    // A UI rectangle's top or bottom edge as a world height, through the fraction of the screen.
    float WorldYOfUiEdge(const std::string& layer, bool bottomEdge) {
        engine::Object* back = e.FindObject(layer) ? e.FindObject(layer)->Find("Back") : nullptr;
        if (!back) throw std::runtime_error("no " + layer + "/Back");
        const engine::Rect r = back->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const float uiH = engine::ui::UiScreenSize(e).y;
        const float fraction = (bottomEdge ? r.y + r.h : r.y) / uiH;
        const engine::Camera& cam = *engine::Camera::Main(e);
        const float h = float(cam.PixelHeight());
        const float y0 = cam.ScreenToWorldPoint({0.0f, 0.0f}).y, y1 = cam.ScreenToWorldPoint({0.0f, h}).y;
        return y0 + (y1 - y0) * fraction;
    }
    View SeenView() {
        const engine::Camera& cam = *engine::Camera::Main(e);
        View v;
        v.left = cam.ScreenToWorldPoint({0.0f, 0.0f}).x;
        v.right = cam.ScreenToWorldPoint({float(cam.PixelWidth()), 0.0f}).x;
        v.top = WorldYOfUiEdge("HudTop", true);
        v.bottom = WorldYOfUiEdge("HudMiddle", false);
        return v;
    }
};

TEST_F(MonsterViewBoundsTest, EveryStagesMonstersStayInViewFromTheirSpawnToTheFloor) {
    const View view = SeenView();
    ASSERT_LT(view.left, view.right);
    ASSERT_LT(view.bottom, view.top);
    const game::BattleAreaData& area = data->Monsters.Area;
    const auto& stages = data->Game.StageTable.Stages;
    ASSERT_FALSE(stages.empty());
    for (size_t s = 0; s < stages.size(); ++s) {
        for (const game::WaveData& wave : stages[s].Waves) {
            for (const game::WaveMonsterData& entry : wave.Monsters) {
                const game::MonsterTemplateData* t = data->Monsters.FindTemplate(entry.MonsterPrefab);
                ASSERT_NE(t, nullptr) << entry.MonsterPrefab;
                const MonsterReach reach = ReachOf(*t);
                // Where it can stand: every point of every box, or its fixed point.
                std::vector<game::SpawnBox> places;
                if (t->useMonsterFixedSpawnPoint)
                    places.push_back({area.CenterAnchor + t->SpawnPoint, {0.0f, 0.0f}});
                else
                    places = area.SpawnBoxes;
                for (const game::SpawnBox& box : places) {
                    const std::string what =
                        "stage " + std::to_string(s + 1) + ", " + t->Id + " at (" +
                        std::to_string(box.Center.x) + ", " + std::to_string(box.Center.y) + ")";
                    EXPECT_GE(box.Center.x - box.Extents.x - reach.side, view.left) << what;
                    EXPECT_LE(box.Center.x + box.Extents.x + reach.side, view.right) << what;
                    EXPECT_LE(box.Center.y + box.Extents.y + reach.up, view.top) << what;
                    // It walks down to the floor and strikes from there.
                    EXPECT_GE(box.Center.y - box.Extents.y, area.yMin) << what;
                    EXPECT_GE(area.yMin - reach.down, view.bottom) << what << " at the floor";
                }
            }
        }
    }
}

}  // namespace
