/*
 * Builds the settings card and keeps its controls in step with GameSettings. BuildSettingsPanel
 * lays out the widgets, gives UISettingsPanel weak references to them and returns it hidden;
 * showing it enables the object, which refreshes the controls from the settings. After that, a
 * control the player moves calls back into the panel, which hands the value to GameSettings. The
 * refreshing flag keeps the sliders from writing back values that were only being displayed.
 * Closing hides the panel first and then runs the callback given to Show.
 */
#include "game/settings/settings_panel.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/settings/game_settings.h"
#include "game/sound/sound_effects.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_objects.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
namespace kit = Nadir::Lib::UI::Common::Kit;
namespace ui = engine::ui;

constexpr const char* kSwitchTrackArt = "ui/switch_track.svg";
constexpr const char* kKnobArt = "ui/knob.svg";
constexpr Color kSettingsGold = Color::Hex(0xFFD34D);
constexpr Color kSettingsHintColour = Color::Hex(0xB8C4E0);
constexpr Color kSwitchOnColour = Color::Hex(0x44C776);
constexpr Color kSwitchOffColour = Color::Hex(0x5A6384);
constexpr Color kVolumeFillColour = Color::Hex(0x6FB7FF);
constexpr float kRowTextSize = 46.0f;
constexpr float kSettingsCardWidth = 900.0f;

// Looked up at each use and null when the engine has no settings module, so callers test the
// result.
GameSettings* SettingsOfPanel(engine::Component& c) {
    return c.GetEngine().GetModule<GameSettings>();
}

// A volume slider over a row 120 px tall: the whole row takes the finger, the bar is drawn thinner
// across its middle, and a knob rides the end of the fill (half of it beyond the bar at either end,
// so leave 50 px either side).
ui::Slider& AddVolumeSlider(Object& parent, std::string name, engine::Rect area) {
    // The root is painted with a clear colour only to catch touches over the whole row. The track
    // is 44 px tall and the fill 32, which leaves 6 px of track above and below the fill.
    Object& root = kit::Paint(kit::AddRect(parent, std::move(name), kit::Anchor::Inside, area).GetObject(),
                              "", Color::Clear(), kit::Touch::Catch)
                       .GetObject();
    kit::Paint(kit::AddAcross(root, "Track", 44.0f).GetObject(), game::hud::art::kBarBack);
    ui::RectTransform& fill = kit::AddFill(kit::AddAcross(root, "FillArea", 32.0f).GetObject(), "Fill");
    kit::Paint(fill.GetObject(), "", kVolumeFillColour);
    kit::AddKnob(fill.GetObject(), kKnobArt, {100.0f, 100.0f});
    return kit::AddSlider(root, fill, ui::SliderDirection::LeftToRight, true);
}

UISettingsSwitch& AddSwitch(Object& parent, std::string name, engine::Rect area) {
    const kit::SwitchLook look{kSwitchTrackArt,
                               kKnobArt,
                               kSwitchOnColour,
                               kSwitchOffColour,
                               UISettingsSwitch::kOnText,
                               UISettingsSwitch::kOffText,
                               36.0f};
    kit::SwitchParts parts = kit::AddSwitch(parent, std::move(name), area, look);
    parts.button->GetObject().AddComponent<UIClickSound>();
    // The button and looks are set in the initializer because Awake subscribes to the button.
    auto& sw = parts.button->GetObject().AddComponentWith<UISettingsSwitch>([&](UISettingsSwitch& s) {
        s.button = engine::WeakOf(parts.button);
        s.looks = {engine::WeakOf<Nadir::Lib::UI::Common::OnOffBase>(parts.objects),
                   engine::WeakOf<Nadir::Lib::UI::Common::OnOffBase>(parts.color)};
    });
    // Gives both looks a definite state until the panel's Refresh shows the real setting.
    sw.Show(false);
    return sw;
}

ui::Label& AddRowText(Object& card, std::string name, engine::Rect area, std::string text, float size = kRowTextSize,
                      Color colour = Color::White()) {
    return kit::AddLabel(card, std::move(name), kit::Anchor::Inside, area, std::move(text), size, colour,
                         ui::TextAlign::MiddleLeft);
}

}  // namespace

void UISettingsSwitch::Awake() {
    if (auto* b = button.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UISettingsSwitch::Flip));
}

// Only changes the picture and isOn; it does not raise onChanged. That is why Refresh can call it
// without the refreshing flag the sliders need.
void UISettingsSwitch::Show(bool on) {
    isOn = on;
    for (auto& look : looks)
        if (auto* l = look.Get()) l->OnOff(on);
}

// The new state is in place before the listeners hear of it.
void UISettingsSwitch::Flip() {
    Show(!isOn);
    onChanged.Invoke(isOn);
}

// Rounds as the stored percent does, so 0.756 shows as 76%. NaN shows as 0%, the value
// GameSettings would turn it into.
std::string VolumeText(float volume) {
    return fmt::format("{}%", int(std::lround(std::isnan(volume) ? 0.0f : volume * 100.0f)));
}

void UISettingsPanel::Awake() {
    if (auto* s = musicSlider.Get()) s->onValueChanged.Subscribe(engine::BindWeak(this, &UISettingsPanel::OnMusic));
    if (auto* s = effectsSlider.Get())
        s->onValueChanged.Subscribe(engine::BindWeak(this, &UISettingsPanel::OnEffects));
    // The callbacks hold a weak reference and test it, so a control that fires after the panel is
    // gone does nothing.
    engine::Weak<UISettingsPanel> self = engine::WeakOf(this);
    if (auto* sw = vibrationSwitch.Get())
        sw->onChanged.Subscribe([self](bool on) {
            if (UISettingsPanel* p = self.Get())
                if (GameSettings* s = SettingsOfPanel(*p)) s->SetVibration(on);
        });
    if (auto* sw = reducedMotionSwitch.Get())
        sw->onChanged.Subscribe([self](bool on) {
            if (UISettingsPanel* p = self.Get())
                if (GameSettings* s = SettingsOfPanel(*p)) s->SetReducedMotion(on);
        });
    if (auto* sw = shareUsageDataSwitch.Get())
        sw->onChanged.Subscribe([self](bool on) {
            if (UISettingsPanel* p = self.Get())
                if (GameSettings* s = SettingsOfPanel(*p)) s->SetShareUsageData(on);
        });
    if (auto* b = closeButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UISettingsPanel::Close));
    if (auto* b = replayHintsButton.Get())
        b->onClick.Subscribe([self] {
            if (UISettingsPanel* p = self.Get())
                if (GameSettings* s = SettingsOfPanel(*p)) s->ReplayFirstRunGuide();
        });
}

// Runs each time the panel is switched on, so settings changed while it was hidden show correctly.
void UISettingsPanel::OnEnable() {
    Refresh();
}

void UISettingsPanel::Refresh() {
    const GameSettings* s = SettingsOfPanel(*this);
    if (!s) return;
    // Setting a slider can raise onValueChanged, which leads to OnMusic or OnEffects. With the
    // flag up, those update their text and stop before they reach the settings.
    refreshing = true;
    if (auto* slider = musicSlider.Get()) slider->SetValue(s->MusicVolume());
    if (auto* slider = effectsSlider.Get()) slider->SetValue(s->EffectsVolume());
    refreshing = false;
    // Written here as well as in the slider handlers, because the labels are built empty and must
    // be filled even if a slider reports no change.
    if (auto* t = musicValueText.Get()) t->text = VolumeText(s->MusicVolume());
    if (auto* t = effectsValueText.Get()) t->text = VolumeText(s->EffectsVolume());
    if (auto* sw = vibrationSwitch.Get()) sw->Show(s->Vibration());
    if (auto* sw = reducedMotionSwitch.Get()) sw->Show(s->ReducedMotion());
    if (auto* sw = shareUsageDataSwitch.Get()) sw->Show(s->ShareUsageData());
}

void UISettingsPanel::OnMusic(float value) {
    if (auto* t = musicValueText.Get()) t->text = VolumeText(value);
    if (refreshing) return;
    if (GameSettings* s = SettingsOfPanel(*this)) s->SetMusicVolume(value);
}

void UISettingsPanel::OnEffects(float value) {
    if (auto* t = effectsValueText.Get()) t->text = VolumeText(value);
    if (refreshing) return;
    if (GameSettings* s = SettingsOfPanel(*this)) s->SetEffectsVolume(value);
}

// An object that is already active gets no OnEnable from SetActive, so that case refreshes
// directly. The new callback replaces an earlier one, which is then never called.
void UISettingsPanel::Show(std::function<void()> closed) {
    onClose = std::move(closed);
    if (GetObject().ActiveSelf())
        Refresh();
    else
        GetObject().SetActive(true);
}

void UISettingsPanel::Close() {
    // A second Close on a hidden panel stops here.
    if (!GetObject().ActiveSelf()) return;
    Hide();
    // The callback is moved out of the member before it runs, so it runs at most once for each
    // Show. It may destroy the panel, as the lobby's does with the whole layer, so nothing here
    // may touch a member after the call.
    if (auto closed = std::exchange(onClose, nullptr)) closed();
}

void UISettingsPanel::Hide() {
    GetObject().SetActive(false);
}

// Asks about the parents too: a panel switched on under an inactive parent is not shown, though
// ActiveSelf would say it is.
bool UISettingsPanel::IsShown() const {
    return GetObject().ActiveInHierarchy();
}

UISettingsPanel& BuildSettingsPanel(engine::Engine& e, Object& parent) {
    // The panel only looks the settings up and never adds them, so the module has to exist before
    // the panel is used.
    GameSettings::Of(e);
    Object& panel = kit::AddFill(parent, "SettingsPanel").GetObject();
    kit::AddDim(panel, "Dim", Color(0.02f, 0.03f, 0.08f, 0.6f));

    // On a 1080 by 1920 layout this leaves 90 px at either side and 275 px above and below.
    Object& card = kit::AddImage(panel, "Card", kit::Anchor::Middle, {90, 275, kSettingsCardWidth, 1370},
                                 game::hud::art::kPanelCard)
                       .GetObject();
    kit::AddLabel(card, "Title", kit::Anchor::Inside, {0, 40, kSettingsCardWidth, 110},
                  UISettingsPanel::kTitleText, 80, kSettingsGold);

    AddRowText(card, "MusicText", {70, 190, 500, 64}, UISettingsPanel::kMusicText);
    auto& musicValue = kit::AddLabel(card, "MusicValue", kit::Anchor::Inside, {630, 190, 200, 64}, "",
                                     kRowTextSize, Color::White(), ui::TextAlign::MiddleRight);
    // With the knob's 50 px overhang the slider spans 70 to 830, in line with the left edge of the
    // row's text and the right edge of its value (630 + 200).
    ui::Slider& music = AddVolumeSlider(card, "MusicSlider", {120, 260, 660, 120});

    AddRowText(card, "EffectsText", {70, 420, 500, 64}, UISettingsPanel::kEffectsText);
    auto& effectsValue = kit::AddLabel(card, "EffectsValue", kit::Anchor::Inside, {630, 420, 200, 64}, "",
                                       kRowTextSize, Color::White(), ui::TextAlign::MiddleRight);
    ui::Slider& effects = AddVolumeSlider(card, "EffectsSlider", {120, 490, 660, 120});

    AddRowText(card, "VibrationText", {70, 680, 500, 110}, UISettingsPanel::kVibrationText);
    // The switches end at 610 + 220 = 830, the same right edge as the volume values.
    UISettingsSwitch& vibration = AddSwitch(card, "VibrationSwitch", {610, 680, 220, 110});

    AddRowText(card, "ReducedMotionText", {70, 830, 520, 110}, UISettingsPanel::kReducedMotionText);
    AddRowText(card, "ReducedMotionHint", {70, 950, 760, 50}, UISettingsPanel::kReducedMotionHint, 32,
               kSettingsHintColour);
    UISettingsSwitch& reduced = AddSwitch(card, "ReducedMotionSwitch", {610, 830, 220, 110});

    AddRowText(card, "ShareUsageDataText", {70, 1030, 520, 110}, UISettingsPanel::kShareUsageDataText);
    AddRowText(card, "ShareUsageDataHint", {70, 1140, 760, 50}, UISettingsPanel::kShareUsageDataHint, 32,
               kSettingsHintColour);
    UISettingsSwitch& share = AddSwitch(card, "ShareUsageDataSwitch", {610, 1030, 220, 110});

    ui::Button& close =
        AddPressScale(kit::AddButton(card, "Close", kit::Anchor::Inside, {470, 1215, 380, 130},
                                     game::hud::art::kButtonPrimary, UISettingsPanel::kCloseText, 52));
    // The two buttons span 50 to 430 and 470 to 850, which leaves a 40 px gap and equal 50 px
    // margins on the 900 px card.
    ui::Button& replay =
        AddPressScale(kit::AddButton(card, "ReplayHints", kit::Anchor::Inside, {50, 1215, 380, 130},
                                     game::hud::art::kButtonPrimary, UISettingsPanel::kReplayHintsText, 44));

    // Added once all the widgets exist, since Awake subscribes through the references set here.
    auto& view = panel.AddComponentWith<UISettingsPanel>([&](UISettingsPanel& p) {
        p.musicSlider = engine::WeakOf(&music);
        p.effectsSlider = engine::WeakOf(&effects);
        p.musicValueText = engine::WeakOf(&musicValue);
        p.effectsValueText = engine::WeakOf(&effectsValue);
        p.vibrationSwitch = engine::WeakOf(&vibration);
        p.reducedMotionSwitch = engine::WeakOf(&reduced);
        p.shareUsageDataSwitch = engine::WeakOf(&share);
        p.closeButton = engine::WeakOf(&close);
        p.replayHintsButton = engine::WeakOf(&replay);
    });
    // Left inactive so that the first Show enables it and fills the controls through OnEnable.
    panel.SetActive(false);
    return view;
}

void ShowSettingsPanel(UISettingsPanel& panel, std::function<void()> onClose) {
    panel.Show(std::move(onClose));
}

}  // namespace game
