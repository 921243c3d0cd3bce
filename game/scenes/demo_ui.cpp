#include "game/scenes/demo_ui.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "lib/ui/on_off.h"

namespace game::demo {

namespace {

using engine::Color;
using engine::Object;
using engine::Rect;
using namespace engine::ui;
namespace onoff = Nadir::Lib::UI::Common;

constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kGold = Color::Hex(0xFFC83D);
constexpr Color kNight = Color::Hex(0x0E1430, 0.62f);

// A rectangle pinned to its parent's top-left corner: area.x, area.y down from it, area.w x area.h.
RectTransform& Node(Object& parent, std::string name, Rect area) {
    RectTransform& r = CreateUiObject(parent, std::move(name));
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 1.0f};
    r.anchoredPosition = {area.x, -area.y};
    r.sizeDelta = {area.w, area.h};
    return r;
}

Image& Picture(Object& parent, std::string name, Rect area, std::string sprite, Color color) {
    Image& img = Node(parent, std::move(name), area).GetObject().AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    return img;
}

Label& Text(Object& parent, std::string name, Rect area, std::string text, float size,
            TextAlign align = TextAlign::MiddleCenter, Color color = kInk) {
    Label& label = Node(parent, std::move(name), area).GetObject().AddComponent<Label>();
    label.text = std::move(text);
    label.fontSize = size;
    label.alignment = align;
    label.color = color;
    return label;
}

void BuildTitle(Object& root) {
    Image& panel = Picture(root, "TitlePanel", {40, 40, 1000, 130}, "demo/panel.svg", kNight);
    Text(panel.GetObject(), "Title", {0, 0, 1000, 130},
         "<sprite=0> <color=#FFC83D>Chain</color>paw demo <sprite=1>", 66);
}

// The lamp: one OnOffGroup switching the panel's colour, the bulb's sprite, the ON / OFF captions
// and the paw icon's look, so a single call changes all four.
onoff::OnOffBase& BuildLamp(Object& parent) {
    Image& panel = Picture(parent, "Lamp", {460, 35, 500, 130}, "demo/panel.svg", Color::Hex(0xFFE9A8));
    Object& lamp = panel.GetObject();
    Image& bulb = Picture(lamp, "Bulb", {20, 10, 110, 110}, "demo/bulb_on.svg", Color::White());
    bulb.preserveAspect = true;
    Label& on =
        Text(lamp, "LampOn", {140, 0, 200, 130}, "ON", 62, TextAlign::MiddleCenter, Color::Hex(0x2E7D32));
    Label& off =
        Text(lamp, "LampOff", {140, 0, 200, 130}, "OFF", 62, TextAlign::MiddleCenter, Color::Hex(0x2B2F3E));
    Image& icon = Picture(lamp, "LampIcon", {370, 15, 100, 100}, "demo/paw.svg", Color::White());
    icon.preserveAspect = true;

    auto& color = lamp.AddComponent<onoff::OnOffColor>();
    color.Reset();  // takes the panel and its warm colour as the "on" look
    color.SetColorOff(Color::Hex(0x7A8096));
    auto& sprite = bulb.GetObject().AddComponent<onoff::OnOffSprite>();
    sprite.SetImage(&bulb);
    sprite.SetOpen("demo/bulb_on.svg");
    sprite.SetClose("demo/bulb_off.svg");
    auto& captions = lamp.AddComponent<onoff::OnOffObjects>();
    captions.SetOnObjs({&on.GetObject()});
    captions.SetOffObjs({&off.GetObject()});
    auto& look = icon.GetObject().AddComponent<onoff::OnOffImageMaterial>();
    look.Reset();
    look.SetMaterialOff("grey");
    auto& group = lamp.AddComponent<onoff::OnOffGroup>();
    group.SetOnOffs({&color, &sprite, &captions, &look});
    group.On();
    return group;
}

Slider& BuildMusicSlider(Object& parent, DemoUi& ui) {
    Text(parent, "MusicCaption", {40, 200, 200, 120}, "Music", 50, TextAlign::MiddleLeft);
    Image& track = Picture(parent, "MusicSlider", {260, 240, 510, 40}, "demo/bar.svg", Color::Hex(0x2A3358));
    Object& t = track.GetObject();
    RectTransform& fill = CreateUiObject(t, "Fill");
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.sizeDelta = {0.0f, 0.0f};
    Image& fillImage = fill.GetObject().AddComponent<Image>();
    fillImage.sprite = "demo/bar.svg";
    fillImage.color = Color::Hex(0x3CCB6E);
    // The knob rides on the fill's right end.
    RectTransform& knob = CreateUiObject(fill.GetObject(), "Knob");
    knob.anchorMin = knob.anchorMax = {1.0f, 0.5f};
    knob.sizeDelta = {76.0f, 76.0f};
    Image& knobImage = knob.GetObject().AddComponent<Image>();
    knobImage.sprite = "demo/knob.svg";

    Slider& slider = t.AddComponent<Slider>();
    slider.fillRect = engine::WeakOf(&fill);
    slider.interactable = true;
    ui.MusicValue =
        engine::WeakOf(&Text(parent, "MusicValue", {790, 200, 170, 120}, "", 50, TextAlign::MiddleRight));
    return slider;
}

ScrollView& BuildList(Object& root) {
    Image& panel = Picture(root, "ListPanel", {40, 600, 500, 420}, "demo/panel.svg", kNight);
    Object& p = panel.GetObject();
    Text(p, "ListCaption", {30, 12, 440, 60}, "<color=#FFC83D>Stages</color>  <size=70%>drag me</size>", 44,
         TextAlign::MiddleLeft);
    Image& viewport = Picture(p, "Viewport", {20, 80, 460, 320}, "", Color::Clear());  // catches drags
    viewport.GetObject().AddComponent<RectMask>();

    constexpr int kRows = 14;
    constexpr float kRowHeight = 84.0f;
    RectTransform& content = CreateUiObject(viewport.GetObject(), "Content");
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, kRows * kRowHeight};
    // Scrolled a little into the list, so the mask's edge cuts a row.
    content.anchoredPosition = {0.0f, 40.0f};
    static const char* const kStars[] = {"★★★", "★★☆", "★☆☆", "★★★", "★★☆"};
    for (int i = 0; i < kRows; ++i) {
        Color shade = i % 2 ? Color(1, 1, 1, 0.07f) : Color(1, 1, 1, 0.14f);
        Image& row = Picture(content.GetObject(), fmt::format("Row{}", i + 1), {0, i * kRowHeight, 460, 76},
                             "demo/panel.svg", shade);
        bool open = i < 9;
        std::string text = open ? fmt::format("Stage {}   <color=#FFC83D>{}</color>", i + 1, kStars[i % 5])
                                : fmt::format("<color=#8A90A8>Stage {}   locked</color>", i + 1);
        Text(row.GetObject(), "Caption", {24, 0, 420, 76}, text, 42, TextAlign::MiddleLeft);
    }

    ScrollView& view = p.AddComponent<ScrollView>();
    view.content = engine::WeakOf(&content);
    view.viewport = engine::WeakOf(viewport.GetComponent<RectTransform>());
    view.horizontal = false;
    return view;
}

}  // namespace

DemoUi BuildDemoUi(engine::Engine& engine) {
    DemoUi ui;
    Canvas& canvas = CreateCanvas(engine, "DemoCanvas");
    Object& root = canvas.GetObject();
    BuildTitle(root);

    Image& controls = Picture(root, "Controls", {40, 200, 1000, 370}, "demo/panel.svg", Color(1, 1, 1, 0.1f));
    Object& c = controls.GetObject();
    Image& face = Picture(c, "SwitchButton", {40, 35, 380, 130}, "demo/button.svg", Color::Hex(0x3CB6C8));
    Text(face.GetObject(), "Caption", {0, 0, 380, 120}, "SWITCH", 54);
    ui.SwitchButton = engine::WeakOf(&face.GetObject().AddComponent<Button>());
    ui.Lamp = engine::WeakOf(&BuildLamp(c));
    ui.MusicSlider = engine::WeakOf(&BuildMusicSlider(c, ui));

    ui.List = engine::WeakOf(&BuildList(root));
    ui.BounceCount =
        engine::WeakOf(&Text(root, "BounceCount", {kPawArea.x, kPawArea.y + 10, kPawArea.w, 70}, "", 50));
    Text(root, "Hint", {40, 1030, 1000, 44},
         "<color=#B8C0E0>Tap SWITCH, drag the slider, scroll the list</color>", 36);
    return ui;
}

}  // namespace game::demo
