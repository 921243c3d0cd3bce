// The turn indicator drawn offscreen when a turn has more touches than its pictures show: the number
// must be drawn, in white, over the player's green. Set CHAINPAW_HUD_SHOTS to a folder to keep the
// frame as a PNG file for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui_render/ui_render.h"
#include "game/reading/data_root.h"
#include "game/ui/ui_turn_count.h"
#include "hud_fixture.h"

namespace {

constexpr int kTurnShotW = 540, kTurnShotH = 960;

// White-ish and green pixels inside an object's rectangle on the screen.
struct TurnShotPixels {
    int white = 0;
    int green = 0;
};

TurnShotPixels PixelsIn(const engine::Image& img, const engine::Object& o) {
    const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    TurnShotPixels n;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            const engine::Rgba8 p = img.At(x, y);
            n.white += p.R > 225 && p.G > 225 && p.B > 225;
            n.green += p.G > 110 && p.R < 90 && p.B < 120;
        }
    return n;
}

TEST(TurnCountRender, ACountWithoutItsOwnPictureIsWrittenOverThePlayersGreen) {
    hud_test::HudScene h(0, [](game::GameData& d) { d.Battle.PlayerTurnCount = 7; });
    h.input.SetScreenSize(kTurnShotW, kTurnShotH);
    auto& cam = h.s.e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.OrthographicSize = 9.6f;
    h.s.ToPlayerPhase();
    h.RunSeconds(0.5f);
    ASSERT_EQ(h.hud.turnCount->turnCountNumber->text, "7");

    auto& renderer = h.s.e.AddModule<engine::Renderer>(kTurnShotW, kTurnShotH);
    renderer.SetAssetsRoot(game::DefaultAssetsDirectory());
    engine::ui::AddUiPass(renderer, h.s.e);
    h.Run(1);
    if (const char* dir = std::getenv("CHAINPAW_HUD_SHOTS")) renderer.SavePng(std::string(dir) + "/hud_turn_7.png");
    const engine::Image img = renderer.ReadPixels();
    ASSERT_FALSE(img.Empty());
    const engine::Object& number = h.hud.turnCount->turnCountNumber->GetObject();
    const TurnShotPixels drawn = PixelsIn(img, number);
    EXPECT_GT(drawn.white, 100);  // the digit's strokes
    EXPECT_GT(drawn.green, 300);  // on the player's picture, not over a blank
}

}  // namespace
