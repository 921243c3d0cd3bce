// The start scene, "Start": the first scene of a plain start of the game. Its component,
// LoadGameScene, moves on to the lobby; when there is something to tell the player about their stored
// progress (Storage::Notice), it first shows it on a panel and moves on once OK is pressed.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace game {

struct GameData;

inline constexpr const char* kStartSceneName = "Start";
// The title the start scene draws on its one frame, while the lobby is being built.
inline constexpr const char* kStartTitleName = "StartTitle";
// The panel telling the player about their stored progress, its text and its button.
inline constexpr const char* kStoreNoticePanelName = "StoreNotice";
inline constexpr const char* kStoreNoticeTextName = "StoreNoticeText";
inline constexpr const char* kStoreNoticeOkName = "StoreNoticeOk";

class LoadGameScene : public engine::Component {
  public:
    // The stage table the first battle is chosen from; must outlive the scene.
    const GameData* Data = nullptr;
    // Shown instead of moving on while the notice is pending; null when there is none.
    engine::Weak<engine::Object> NoticePanel;

    // Puts the notice away (it is not shown again in this run) and moves on.
    void DismissNotice();

  protected:
    void Start() override;

  private:
    void MoveOn();
};

// Starts stage idx of the table (0-based; -1 is the test stage) as the lobby's play button does: the
// stage becomes the current selection and its start is reported (never the test stage's). The caller
// loads the battle scene. Returns an error message, or an empty string.
std::string StartStage(int idx, const GameData& data);

// data must outlive the engine's use of the scene.
void RegisterStartScene(engine::Engine& engine, const GameData& data);

}  // namespace game
