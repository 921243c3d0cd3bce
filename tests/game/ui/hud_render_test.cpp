// The HUD drawn offscreen at phone-like size through the UI pass: the player's phase, the attack
// phase and both result panels show their pieces where they belong. Set CHAINPAW_HUD_SHOTS to a
// folder to keep the frames as PNG files for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui_render/ui_render.h"
#include "game/reading/data_root.h"
#include "game/stages/storage.h"
#include "game/support/unwritable_store.h"
#include "game/ui/ui_result_win.h"
#include "hud_fixture.h"

using hud_test::HudScene;

namespace {

constexpr int kW = 540, kH = 960;  // half the reference size: every HUD length is halved on screen

// Draws only the frame it is asked for: the renderer joins the engine right before the shot, so the
// seconds of play leading up to it cost no drawing.
struct RenderedHud : HudScene {
    engine::Renderer* renderer = nullptr;

    explicit RenderedHud(int stageIdx = 0) : HudScene(stageIdx) {
        input.SetScreenSize(kW, kH);
        auto& cam = s.e.CreateObject("Main Camera").AddComponent<engine::Camera>();
        cam.OrthographicSize = 9.6f;
        cam.BackgroundColor = engine::Color::Hex(0x2A3350);
        // Stand-ins for the battle area and the board, so overlaps with them can be judged.
        Backdrop({0, 4.0f}, {9.2f, 7.6f}, engine::Color::Hex(0x3B4A6B));
        Backdrop({0, -5.35f}, {10.8f, 8.5f}, engine::Color::Hex(0x1E2740));
    }
    void Backdrop(engine::Vec2 at, engine::Vec2 size, engine::Color color) {
        engine::Object& o = s.e.CreateObject("Backdrop");
        o.SetPosition(at);
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.Sprite = "test/square_white.svg";
        sprite.Size = size;
        sprite.Color = color;
        sprite.SortingOrder = -100;
    }
    engine::Image Shot(const char* name) {
        if (!renderer) {
            renderer = &s.e.AddModule<engine::Renderer>(kW, kH);
            renderer->SetAssetsRoot(game::DefaultAssetsDirectory());
            engine::ui::AddUiPass(*renderer, s.e);
        }
        Run(1);
        if (const char* dir = std::getenv("CHAINPAW_HUD_SHOTS"))
            renderer->SavePng(std::string(dir) + "/hud_" + name + ".png");
        return renderer->ReadPixels();
    }
};

// Pixels of an area (in reference units, halved to the screen) near a colour.
int Count(const engine::Image& img, engine::Rect reference, engine::Color colour, int tol = 40) {
    auto near = [&](engine::Rgba8 p) {
        auto d = [](int a, float b) { return std::abs(a - int(b * 255 + 0.5f)); };
        return d(p.R, colour.r) <= tol && d(p.G, colour.g) <= tol && d(p.B, colour.b) <= tol;
    };
    int n = 0;
    for (int y = int(reference.y / 2); y < int((reference.y + reference.h) / 2); ++y)
        for (int x = int(reference.x / 2); x < int((reference.x + reference.w) / 2); ++x)
            n += near(img.At(x, y));
    return n;
}

// Where the win panel says that the progress could not be saved, below the star hint.
constexpr engine::Rect kUnsavedNoticeArea{200, 1030, 680, 56};

TEST(HudRender, ThePlayersPhaseShowsHitPointsTurnAndGauges) {
    RenderedHud h;
    h.s.ToPlayerPhase();
    h.Model().Hurt(50);
    h.Model().FeverGaugeCur = 6;
    h.Model().basicAttackStack = 12;
    h.RunSeconds(1.2f);
    const engine::Image img = h.Shot("player_phase");
    ASSERT_FALSE(img.Empty());
    // The hit-point bar is filled in its left half only.
    EXPECT_GT(Count(img, {130, 125, 300, 30}, engine::Color::Hex(0xFF4D6D)), 1000);
    EXPECT_EQ(Count(img, {560, 125, 300, 30}, engine::Color::Hex(0xFF4D6D)), 0);
    // The turn indicator is the player's green.
    EXPECT_GT(Count(img, {40, 950, 180, 80}, engine::Color::Hex(0x30B060), 60), 1000);
    // The fever tube is six tenths full of pink, from the bottom.
    EXPECT_GT(Count(img, {862, 1030, 40, 30}, engine::Color::Hex(0xFF5FA2), 50), 50);
}

TEST(HudRender, TheAttackPhaseTurnsTheIndicatorOrange) {
    RenderedHud h;
    h.s.ToPlayerPhase();
    h.Model().basicAttackStack = 8;
    h.s.CallInFrame([&] {
        for (int i = 0; i < 3; ++i) h.Turns().PlayerTouch();
    });
    h.s.RunUntil([&] { return h.Turns().CurrentTurn() == game::Turn::PlayerAttack; });
    h.RunSeconds(0.6f);
    const engine::Image img = h.Shot("attack_phase");
    EXPECT_GT(Count(img, {40, 950, 180, 80}, engine::Color::Hex(0xF07030), 60), 1000);
    EXPECT_EQ(Count(img, {40, 950, 180, 80}, engine::Color::Hex(0x30B060), 30), 0);
}

TEST(HudRender, TheWinPanelShowsItsTitleStarsAndButtons) {
    RenderedHud h;
    h.Run(2);
    h.Model().Hurt(40);
    h.s.CallInFrame([&] { h.Model().Win(); });
    h.RunSeconds(2.0f + 3.5f + 1.0f);
    const engine::Image img = h.Shot("win_panel");
    EXPECT_GT(Count(img, {200, 470, 680, 110}, engine::Color::Hex(0xFFD34D)), 500);        // the title
    EXPECT_GT(Count(img, {240, 1170, 600, 150}, engine::Color::Hex(0xFFB030), 60), 2000);  // next stage
    EXPECT_EQ(h.hud.resultWin->hpText->text, "60% HP left");
    EXPECT_EQ(Count(img, kUnsavedNoticeArea, engine::Color::Hex(0xFF6B6B)), 0);  // stored: no notice
}

TEST(HudRender, AWinThatCouldNotBeStoredSaysSoOnThePanel) {
    test_support::UnwritableStore store;
    RenderedHud h;
    game::Storage::Use(store.Get());
    game::Storage::GetStageProgression();  // read while the file can still be read
    h.Run(2);
    store.BlockWrites();
    h.s.CallInFrame([&] { h.Model().Win(); });
    h.RunSeconds(2.0f + 3.5f + 1.0f);
    const engine::Image img = h.Shot("win_panel_not_saved");
    EXPECT_GT(Count(img, kUnsavedNoticeArea, engine::Color::Hex(0xFF6B6B)), 150);
    // The rest of the panel is the win as always.
    EXPECT_GT(Count(img, {200, 470, 680, 110}, engine::Color::Hex(0xFFD34D)), 500);        // the title
    EXPECT_GT(Count(img, {240, 1170, 600, 150}, engine::Color::Hex(0xFFB030), 60), 2000);  // next stage
    store.AllowWrites();
}

TEST(HudRender, TheLosePanelShowsItsTitleAndButtons) {
    RenderedHud h;
    h.Run(2);
    h.s.CallInFrame([&] { h.Model().Hurt(1000); });
    h.RunSeconds(2.0f + 3.5f + 0.5f);
    const engine::Image img = h.Shot("lose_panel");
    EXPECT_GT(Count(img, {200, 590, 680, 120}, engine::Color::Hex(0xFF6B6B)), 500);
    EXPECT_GT(Count(img, {560, 1170, 370, 140}, engine::Color::Hex(0x35B468), 60), 2000);  // retry
}

}  // namespace
