// The settings panel: music and effects volume on sliders, vibration and reduced motion on switches,
// and a button that closes it. Every change takes effect at once and is remembered (GameSettings).
// Built hidden over the whole of its parent, which should be a full-screen layer above whatever the
// panel covers (a canvas of its own, for instance); it takes every touch while it is shown.
// Sizes are for the 1080 x 1920 reference screen: rows and switches at least 110 px tall, text at
// least 32 px.
//
//   game::UISettingsPanel& settings = game::BuildSettingsPanel(engine, canvas.GetObject());
//   game::ShowSettingsPanel(settings, [] { /* back to where it was opened from */ });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/core/event.h"
#include "lib/ui/on_off_base.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// An on/off switch: a tap flips it; the look (knob side, colour, "ON"/"OFF") follows through its
// on/off widgets.
class UISettingsSwitch : public engine::Component {
  public:
    static constexpr const char* kOnText = "ON";
    static constexpr const char* kOffText = "OFF";

    engine::Weak<engine::ui::Button> button;
    std::vector<engine::Weak<Nadir::Lib::UI::Common::OnOffBase>> looks;
    engine::Event<bool> onChanged;  // only on a tap

    bool IsOn() const { return isOn; }
    // Shows a state without raising onChanged.
    void Show(bool on);
    void Flip();

  protected:
    void Awake() override;

  private:
    bool isOn = false;
};

class UISettingsPanel : public engine::Component {
  public:
    static constexpr const char* kTitleText = "SETTINGS";
    static constexpr const char* kMusicText = "Music";
    static constexpr const char* kEffectsText = "Sound effects";
    static constexpr const char* kVibrationText = "Vibration";
    static constexpr const char* kReducedMotionText = "Reduced motion";
    static constexpr const char* kReducedMotionHint = "No wiggles or big bursts of sparks";
    static constexpr const char* kShareUsageDataText = "Share usage data";
    static constexpr const char* kShareUsageDataHint = "Send what you play to the game's makers";
    static constexpr const char* kCloseText = "DONE";
    static constexpr const char* kReplayHintsText = "REPLAY HINTS";

    engine::Weak<engine::ui::Slider> musicSlider, effectsSlider;
    engine::Weak<engine::ui::Label> musicValueText, effectsValueText;
    engine::Weak<UISettingsSwitch> vibrationSwitch, reducedMotionSwitch, shareUsageDataSwitch;
    engine::Weak<engine::ui::Button> closeButton;
    engine::Weak<engine::ui::Button> replayHintsButton;

    // Shows the panel with the settings as they are now; onClose runs when the player closes it.
    void Show(std::function<void()> onClose = {});
    // Hides it (as its close button does) and runs the onClose given to Show.
    void Close();
    // Hides it without running onClose, for an owner that goes away with it.
    void Hide();
    bool IsShown() const;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Refresh();
    void OnMusic(float value);
    void OnEffects(float value);

    std::function<void()> onClose;
    bool refreshing = false;  // the sliders are being set from the settings, not by the player
};

// Builds the panel, hidden, over the whole of parent. Adds the engine's GameSettings if it has none.
UISettingsPanel& BuildSettingsPanel(engine::Engine& engine, engine::Object& parent);
void ShowSettingsPanel(UISettingsPanel& panel, std::function<void()> onClose = {});

// "80%": a volume as the panel writes it.
std::string VolumeText(float volume);

}  // namespace game
