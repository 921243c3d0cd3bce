#include "game/settings/settings_panel.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/presentation/sound_effects.h"
#include "game/settings/game_settings.h"
#include "game/ui/hud_art.h"
#include "game/ui/hud_widgets.h"
#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_objects.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
using game::hud::Band;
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

GameSettings* SettingsOfPanel(engine::Component& c) {
    return c.GetEngine().GetModule<GameSettings>();
}

// A volume slider over a row 120 px tall: the whole row takes the finger, the bar is drawn thinner
// across its middle, and a knob rides the end of the fill (half of it beyond the bar at either end,
// so leave 50 px either side).
ui::Slider& AddVolumeSlider(Object& parent, std::string name, engine::Rect area) {
    auto& hit = game::hud::AddRect(parent, std::move(name), Band::Inside, area).GetObject().AddComponent<ui::Image>();
    hit.color = Color::Clear();
    hit.raycastTarget = true;
    Object& root = hit.GetObject();
    auto across = [](ui::RectTransform& r, float height) {
        r.anchorMin = {0.0f, 0.5f};
        r.anchorMax = {1.0f, 0.5f};
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {0.0f, 0.0f};
        r.sizeDelta = {0.0f, height};
    };
    ui::RectTransform& track = ui::CreateUiObject(root, "Track");
    across(track, 44.0f);
    auto& trackImage = track.GetObject().AddComponent<ui::Image>();
    trackImage.sprite = game::hud::art::kBarBack;
    trackImage.raycastTarget = false;
    ui::RectTransform& fillArea = ui::CreateUiObject(root, "FillArea");
    across(fillArea, 32.0f);
    ui::RectTransform& fill = game::hud::AddFill(fillArea.GetObject(), "Fill");
    auto& fillImage = fill.GetObject().AddComponent<ui::Image>();
    fillImage.color = kVolumeFillColour;
    fillImage.raycastTarget = false;
    ui::RectTransform& knob = ui::CreateUiObject(fill.GetObject(), "Knob");
    knob.anchorMin = knob.anchorMax = {1.0f, 0.5f};
    knob.pivot = {0.5f, 0.5f};
    knob.anchoredPosition = {0.0f, 0.0f};
    knob.sizeDelta = {100.0f, 100.0f};
    auto& knobImage = knob.GetObject().AddComponent<ui::Image>();
    knobImage.sprite = kKnobArt;
    knobImage.raycastTarget = false;
    auto& slider = root.AddComponentWith<ui::Slider>([&](ui::Slider& s) {
        s.fillRect = engine::WeakOf(&fill);
        s.direction = ui::SliderDirection::LeftToRight;
        s.interactable = true;
    });
    slider.UpdateVisuals();
    return slider;
}

UISettingsSwitch& AddSwitch(Object& parent, std::string name, engine::Rect area) {
    auto& hit = game::hud::AddRect(parent, std::move(name), Band::Inside, area).GetObject().AddComponent<ui::Image>();
    hit.color = Color::Clear();
    hit.raycastTarget = true;
    Object& root = hit.GetObject();
    auto& track = game::hud::AddFill(root, "Track").GetObject().AddComponent<ui::Image>();
    track.sprite = kSwitchTrackArt;
    track.raycastTarget = false;
    Object& trackObject = track.GetObject();
    const float w = area.w, h = area.h, knob = h - 16.0f;
    Object& knobOn =
        game::hud::AddImage(trackObject, "KnobOn", Band::Inside, {w - knob - 8.0f, 8.0f, knob, knob}, kKnobArt).GetObject();
    Object& knobOff = game::hud::AddImage(trackObject, "KnobOff", Band::Inside, {8.0f, 8.0f, knob, knob}, kKnobArt).GetObject();
    Object& textOn = game::hud::AddLabel(trackObject, "TextOn", Band::Inside, {8.0f, 0.0f, w - knob - 16.0f, h},
                                         UISettingsSwitch::kOnText, 36.0f)
                         .GetObject();
    Object& textOff = game::hud::AddLabel(trackObject, "TextOff", Band::Inside, {knob + 8.0f, 0.0f, w - knob - 16.0f, h},
                                          UISettingsSwitch::kOffText, 36.0f)
                          .GetObject();
    auto& objects = root.AddComponent<Nadir::Lib::UI::Common::OnOffObjects>();
    objects.SetOnObjs({&knobOn, &textOn});
    objects.SetOffObjs({&knobOff, &textOff});
    auto& colour = root.AddComponent<Nadir::Lib::UI::Common::OnOffColor>();
    colour.SetGraphic(&track);
    colour.SetColorOn(kSwitchOnColour);
    colour.SetColorOff(kSwitchOffColour);
    auto& button = root.AddComponentWith<ui::Button>(
        [&](ui::Button& b) { b.targetGraphic = engine::WeakOf<ui::Graphic>(&track); });
    root.AddComponent<UIClickSound>();
    auto& sw = root.AddComponentWith<UISettingsSwitch>([&](UISettingsSwitch& s) {
        s.button = engine::WeakOf(&button);
        s.looks = {engine::WeakOf<Nadir::Lib::UI::Common::OnOffBase>(&objects),
                   engine::WeakOf<Nadir::Lib::UI::Common::OnOffBase>(&colour)};
    });
    sw.Show(false);
    return sw;
}

ui::Label& AddRowText(Object& card, std::string name, engine::Rect area, std::string text, float size = kRowTextSize,
                      Color colour = Color::White()) {
    return game::hud::AddLabel(card, std::move(name), Band::Inside, area, std::move(text), size, colour,
                               ui::TextAlign::MiddleLeft);
}

}  // namespace

void UISettingsSwitch::Awake() {
    if (auto* b = button.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UISettingsSwitch::Flip));
}

void UISettingsSwitch::Show(bool on) {
    isOn = on;
    for (auto& look : looks)
        if (auto* l = look.Get()) l->OnOff(on);
}

void UISettingsSwitch::Flip() {
    Show(!isOn);
    onChanged.Invoke(isOn);
}

std::string VolumeText(float volume) {
    return fmt::format("{}%", int(std::lround(std::isnan(volume) ? 0.0f : volume * 100.0f)));
}

void UISettingsPanel::Awake() {
    if (auto* s = musicSlider.Get()) s->onValueChanged.Subscribe(engine::BindWeak(this, &UISettingsPanel::OnMusic));
    if (auto* s = effectsSlider.Get())
        s->onValueChanged.Subscribe(engine::BindWeak(this, &UISettingsPanel::OnEffects));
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
    if (auto* b = closeButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &UISettingsPanel::Close));
}

void UISettingsPanel::OnEnable() {
    Refresh();
}

void UISettingsPanel::Refresh() {
    const GameSettings* s = SettingsOfPanel(*this);
    if (!s) return;
    refreshing = true;
    if (auto* slider = musicSlider.Get()) slider->SetValue(s->MusicVolume());
    if (auto* slider = effectsSlider.Get()) slider->SetValue(s->EffectsVolume());
    refreshing = false;
    if (auto* t = musicValueText.Get()) t->text = VolumeText(s->MusicVolume());
    if (auto* t = effectsValueText.Get()) t->text = VolumeText(s->EffectsVolume());
    if (auto* sw = vibrationSwitch.Get()) sw->Show(s->Vibration());
    if (auto* sw = reducedMotionSwitch.Get()) sw->Show(s->ReducedMotion());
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

void UISettingsPanel::Show(std::function<void()> closed) {
    onClose = std::move(closed);
    if (GetObject().ActiveSelf())
        Refresh();
    else
        GetObject().SetActive(true);
}

void UISettingsPanel::Close() {
    if (!GetObject().ActiveSelf()) return;
    Hide();
    if (auto closed = std::exchange(onClose, nullptr)) closed();
}

void UISettingsPanel::Hide() {
    GetObject().SetActive(false);
}

bool UISettingsPanel::IsShown() const {
    return GetObject().ActiveInHierarchy();
}

UISettingsPanel& BuildSettingsPanel(engine::Engine& e, Object& parent) {
    GameSettings::Of(e);
    Object& panel = game::hud::AddFill(parent, "SettingsPanel").GetObject();
    auto& dim = game::hud::AddFill(panel, "Dim").GetObject().AddComponent<ui::Image>();
    dim.color = Color(0.02f, 0.03f, 0.08f, 0.6f);
    dim.raycastTarget = true;

    Object& card =
        game::hud::AddImage(panel, "Card", Band::Middle, {90, 370, kSettingsCardWidth, 1190}, game::hud::art::kPanelCard)
            .GetObject();
    game::hud::AddLabel(card, "Title", Band::Inside, {0, 40, kSettingsCardWidth, 110}, UISettingsPanel::kTitleText, 80,
                        kSettingsGold);

    AddRowText(card, "MusicText", {70, 190, 500, 64}, UISettingsPanel::kMusicText);
    auto& musicValue = game::hud::AddLabel(card, "MusicValue", Band::Inside, {630, 190, 200, 64}, "", kRowTextSize,
                                           Color::White(), ui::TextAlign::MiddleRight);
    ui::Slider& music = AddVolumeSlider(card, "MusicSlider", {120, 260, 660, 120});

    AddRowText(card, "EffectsText", {70, 420, 500, 64}, UISettingsPanel::kEffectsText);
    auto& effectsValue = game::hud::AddLabel(card, "EffectsValue", Band::Inside, {630, 420, 200, 64}, "",
                                             kRowTextSize, Color::White(), ui::TextAlign::MiddleRight);
    ui::Slider& effects = AddVolumeSlider(card, "EffectsSlider", {120, 490, 660, 120});

    AddRowText(card, "VibrationText", {70, 680, 500, 110}, UISettingsPanel::kVibrationText);
    UISettingsSwitch& vibration = AddSwitch(card, "VibrationSwitch", {610, 680, 220, 110});

    AddRowText(card, "ReducedMotionText", {70, 830, 520, 110}, UISettingsPanel::kReducedMotionText);
    AddRowText(card, "ReducedMotionHint", {70, 950, 760, 50}, UISettingsPanel::kReducedMotionHint, 32,
               kSettingsHintColour);
    UISettingsSwitch& reduced = AddSwitch(card, "ReducedMotionSwitch", {610, 830, 220, 110});

    ui::Button& close = game::hud::AddButton(card, "Close", Band::Inside, {250, 1030, 400, 130},
                                             game::hud::art::kButtonPrimary, UISettingsPanel::kCloseText, 52);

    auto& view = panel.AddComponentWith<UISettingsPanel>([&](UISettingsPanel& p) {
        p.musicSlider = engine::WeakOf(&music);
        p.effectsSlider = engine::WeakOf(&effects);
        p.musicValueText = engine::WeakOf(&musicValue);
        p.effectsValueText = engine::WeakOf(&effectsValue);
        p.vibrationSwitch = engine::WeakOf(&vibration);
        p.reducedMotionSwitch = engine::WeakOf(&reduced);
        p.closeButton = engine::WeakOf(&close);
    });
    panel.SetActive(false);
    return view;
}

void ShowSettingsPanel(UISettingsPanel& panel, std::function<void()> onClose) {
    panel.Show(std::move(onClose));
}

}  // namespace game
