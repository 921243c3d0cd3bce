// The start scene is the first thing a window shows: it must draw something (the title on the
// game's background) on its first frame, before the lobby is built.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/common/game_data.h"
#include "game/scenes/start_scene.h"

namespace {

TEST(StartScene, ItsFirstFrameShowsTheTitleOnTheBackground) {
    engine::Engine e;
    game::GameData data;
    game::RegisterStartScene(e, data);
    e.LoadScene(game::kStartSceneName);
    ASSERT_EQ(e.SceneName(), game::kStartSceneName);

    const engine::Camera* camera = engine::Camera::Main(e);
    ASSERT_NE(camera, nullptr);
    // Not the window's black: the lobby's own night colour.
    EXPECT_GT(camera->BackgroundColor.b, 0.1f);
    engine::Object* title = e.FindObject(game::kStartTitleName);
    ASSERT_NE(title, nullptr);
    const auto* label = title->GetComponent<engine::ui::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "CHAINPAW");
}

}  // namespace
