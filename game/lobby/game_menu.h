// The battle's stop panel, opened and closed with the device's back key (Escape on desktops): go on
// playing, open the settings, or leave for the lobby. The battle does not stop behind it (its dim
// keeps touches off the board); the window stops the game by itself while it is hidden or unfocused.
//
//   game::GameMenu& menu = game::BuildGameMenu(engine, menuCanvas.GetObject());
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class UISettingsPanel;

class GameMenu : public engine::Component {
  public:
    static constexpr const char* kTitleText = "MENU";
    static constexpr const char* kHintText = "The battle goes on while this is open";
    static constexpr const char* kResumeText = "RESUME";
    static constexpr const char* kSettingsText = "SETTINGS";
    static constexpr const char* kExitText = "EXIT TO LOBBY";

    engine::Weak<engine::Object> stopPanel;
    // Inside the stop panel: its own buttons, and the settings panel shown in their place.
    engine::Weak<engine::Object> menuCard;
    engine::Weak<UISettingsPanel> settingsPanel;
    engine::Weak<engine::ui::Button> resumeButton, settingsButton, exitButton;

    // Shows the panel, on its own buttons.
    void DoStop();
    // Hides the panel, settings and all.
    void ExitStop();
    // Leaves for the lobby, once.
    void ExitGame();
    void OpenSettings();

    bool IsStopped() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool leaving = false;
};

// Builds the stop panel, hidden, over the whole of parent (a canvas above the HUD and the perk
// choice), with the settings panel inside it, and the GameMenu that drives them on parent.
GameMenu& BuildGameMenu(engine::Engine& engine, engine::Object& parent);

}  // namespace game
