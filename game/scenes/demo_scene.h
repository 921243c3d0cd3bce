// The demo scene, "demo": the engine's pieces at work in one screen, for looking at them.
//   world  about sixty circle cells of five colours dropping into a walled box under physics; a paw
//          that bounces under an animator, throwing sparks and counting at the top of each jump
//   UI     a title with an inline sprite; a button that switches an on/off lamp (which also sends the
//          paw to rest or back to bouncing); a music volume slider; a scrolling list of labels
//   sound  the main theme, looping
// It takes what the engine offers: without physics the cells hang still, without a renderer there
// is no sprite set for the title, without audio there is no music.
#pragma once

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kDemoSceneName = "demo";
// How many cells the scene drops.
inline constexpr int kDemoCellCount = 60;

void RegisterDemoScene(engine::Engine& engine);

}  // namespace game
