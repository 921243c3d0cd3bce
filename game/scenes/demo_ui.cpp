/*
 * Builds the demo's one canvas and returns weak references to the widgets that the scene has to
 * connect. Each helper builds its part under the object it is given, with rectangles as x, y,
 * width and height in reference pixels inside that parent. Nothing here reacts to the button or
 * moves the volume: the scene subscribes to both and fills the two labels left empty, the volume's
 * value and the bounce count.
 */
#include "game/scenes/demo_ui.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "lib/ui/on_off.h"
#include "lib/ui/ui_kit.h"

namespace game::demo {

namespace {

using engine::Color;
using engine::Object;
using engine::Rect;
using namespace engine::ui;
namespace onoff = Nadir::Lib::UI::Common;
namespace kit = Nadir::Lib::UI::Common::Kit;

constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kGold = Color::Hex(0xFFC83D);
constexpr Color kNight = Color::Hex(0x0E1430, 0.62f);

// Every picture of the demo takes the pointer, and its texts wrap.
void BuildTitle(Object& root) {
    Image& panel = kit::AddImage(root, "TitlePanel", kit::Anchor::Inside, {40, 40, 1000, 130},
                                 "demo/panel.svg", kNight, kit::Touch::Catch);
    kit::AddLabel(panel.GetObject(), "Title", kit::Anchor::Inside, {0, 0, 1000, 130},
                  "<sprite=0> <color=#FFC83D>Chain</color>paw demo <sprite=1>", 66, kInk,
                  TextAlign::MiddleCenter, kit::TextFit::Wrap);
}

// The lamp: one OnOffGroup switching the panel's colour, the bulb's sprite, the ON / OFF captions
// and the paw icon's look, so a single call changes all four.
onoff::OnOffBase& BuildLamp(Object& parent) {
    Image& panel = kit::AddImage(parent, "Lamp", kit::Anchor::Inside, {460, 35, 500, 130}, "demo/panel.svg",
                                 Color::Hex(0xFFE9A8), kit::Touch::Catch);
    Object& lamp = panel.GetObject();
    Image& bulb = kit::AddImage(lamp, "Bulb", kit::Anchor::Inside, {20, 10, 110, 110}, "demo/bulb_on.svg",
                                Color::White(), kit::Touch::Catch);
    bulb.preserveAspect = true;
    // ON and OFF share one rectangle; the OnOffObjects below shows one of them at a time, so they
    // do not overlap.
    Label& on = kit::AddLabel(lamp, "LampOn", kit::Anchor::Inside, {140, 0, 200, 130}, "ON", 62,
                              Color::Hex(0x2E7D32), TextAlign::MiddleCenter, kit::TextFit::Wrap);
    Label& off = kit::AddLabel(lamp, "LampOff", kit::Anchor::Inside, {140, 0, 200, 130}, "OFF", 62,
                               Color::Hex(0x2B2F3E), TextAlign::MiddleCenter, kit::TextFit::Wrap);
    Image& icon = kit::AddImage(lamp, "LampIcon", kit::Anchor::Inside, {370, 15, 100, 100}, "demo/paw.svg",
                                Color::White(), kit::Touch::Catch);
    icon.preserveAspect = true;

    auto& color = lamp.AddComponent<onoff::OnOffColor>();
    color.Reset();  // takes the panel and its warm colour as the "on" look
    color.SetColorOff(Color::Hex(0x7A8096));
    // Sits on the bulb's own object, unlike the colour and the captions on the panel; the group
    // reaches it by pointer wherever it is.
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
    // Made last, when its four members are fully set up, because the call to On passes through to
    // them.
    auto& group = lamp.AddComponent<onoff::OnOffGroup>();
    group.SetOnOffs({&color, &sprite, &captions, &look});
    // The lamp starts lit, as LampSwitch and the paw's animator both assume.
    group.On();
    return group;
}

// Returns the slider and, as a second result, stores the value label in ui.MusicValue. The label
// stays empty until the slider first reports a value.
Slider& BuildMusicSlider(Object& parent, DemoUi& ui) {
    kit::AddLabel(parent, "MusicCaption", kit::Anchor::Inside, {40, 200, 200, 120}, "Music", 50, kInk,
                  TextAlign::MiddleLeft, kit::TextFit::Wrap);
    // The track is centred on the same line as the texts beside it: 240 + 20 and 200 + 60 both
    // give 260.
    Image& track = kit::AddImage(parent, "MusicSlider", kit::Anchor::Inside, {260, 240, 510, 40},
                                 "demo/bar.svg", Color::Hex(0x2A3358), kit::Touch::Catch);
    Object& t = track.GetObject();
    Image& fill = kit::AddFillImage(t, "Fill", "demo/bar.svg", Color::Hex(0x3CCB6E), kit::Touch::Catch);
    // The knob rides on the fill's right end.
    kit::AddKnob(fill.GetObject(), "demo/knob.svg", {76.0f, 76.0f}, kit::Touch::Catch);
    // The slider works by resizing the fill, so the knob, being the fill's child, needs no
    // handling of its own.
    Slider& slider = kit::AddSlider(t, *fill.GetObject().GetComponent<RectTransform>(),
                                    SliderDirection::LeftToRight, true);
    ui.MusicValue =
        engine::WeakOf(&kit::AddLabel(parent, "MusicValue", kit::Anchor::Inside, {790, 200, 170, 120}, "", 50,
                                      kInk, TextAlign::MiddleRight, kit::TextFit::Wrap));
    return slider;
}

ScrollView& BuildList(Object& root) {
    Image& panel = kit::AddImage(root, "ListPanel", kit::Anchor::Inside, {40, 600, 500, 420},
                                 "demo/panel.svg", kNight, kit::Touch::Catch);
    Object& p = panel.GetObject();
    kit::AddLabel(p, "ListCaption", kit::Anchor::Inside, {30, 12, 440, 60},
                  "<color=#FFC83D>Stages</color>  <size=70%>drag me</size>", 44, kInk, TextAlign::MiddleLeft,
                  kit::TextFit::Wrap);
    RectTransform& viewport = kit::AddViewport(p, "Viewport", kit::Anchor::Inside, {20, 80, 460, 320});

    constexpr int kRows = 14;
    constexpr float kRowHeight = 84.0f;
    RectTransform& content = CreateUiObject(viewport.GetObject(), "Content");
    // Pinned to the viewport's top edge and stretched across its width, with the pivot at the top,
    // so the content's height extends downwards and a positive y offset scrolls towards later
    // rows.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    // 14 rows of 84 make 1176, against a viewport of 320, which leaves 856 to scroll. Changing the
    // row count adjusts the height with it.
    content.sizeDelta = {0.0f, kRows * kRowHeight};
    // Scrolled a little into the list, so the mask's edge cuts a row.
    content.anchoredPosition = {0.0f, 40.0f};
    static const char* const kStars[] = {"★★★", "★★☆", "★☆☆", "★★★", "★★☆"};
    for (int i = 0; i < kRows; ++i) {
        Color shade = i % 2 ? Color(1, 1, 1, 0.07f) : Color(1, 1, 1, 0.14f);
        // Rows are 76 high but placed every 84, leaving a gap of 8. Row names and captions count
        // from 1, while i counts from 0.
        Image& row = kit::AddImage(content.GetObject(), fmt::format("Row{}", i + 1), kit::Anchor::Inside,
                                   {0, i * kRowHeight, 460, 76}, "demo/panel.svg", shade, kit::Touch::Catch);
        // Stages 1 to 9 are open and 10 to 14 locked. The five ratings repeat, so stage 6 (i = 5,
        // 5 % 5 = 0) shows the same three stars as stage 1.
        bool open = i < 9;
        std::string text = open ? fmt::format("Stage {}   <color=#FFC83D>{}</color>", i + 1, kStars[i % 5])
                                : fmt::format("<color=#8A90A8>Stage {}   locked</color>", i + 1);
        kit::AddLabel(row.GetObject(), "Caption", kit::Anchor::Inside, {24, 0, 420, 76}, text, 42, kInk,
                      TextAlign::MiddleLeft, kit::TextFit::Wrap);
    }

    // Placed on the panel, above both the viewport and the content it is told about, and limited
    // to vertical scrolling.
    ScrollView& view = p.AddComponent<ScrollView>();
    view.content = engine::WeakOf(&content);
    view.viewport = engine::WeakOf(&viewport);
    view.horizontal = false;
    return view;
}

}  // namespace

// The references stay usable only as long as the canvas's objects live, so the caller checks each
// with Get before use.
DemoUi BuildDemoUi(engine::Engine& engine) {
    DemoUi ui;
    Canvas& canvas = CreateCanvas(engine, "DemoCanvas");
    Object& root = canvas.GetObject();
    BuildTitle(root);

    Image& controls = kit::AddImage(root, "Controls", kit::Anchor::Inside, {40, 200, 1000, 370},
                                    "demo/panel.svg", Color(1, 1, 1, 0.1f), kit::Touch::Catch);
    Object& c = controls.GetObject();
    Image& face = kit::AddImage(c, "SwitchButton", kit::Anchor::Inside, {40, 35, 380, 130}, "demo/button.svg",
                                Color::Hex(0x3CB6C8), kit::Touch::Catch);
    // The caption's box is 10 shorter than the button, which lifts the centred text by 5.
    kit::AddLabel(face.GetObject(), "Caption", kit::Anchor::Inside, {0, 0, 380, 120}, "SWITCH", 54, kInk,
                  TextAlign::MiddleCenter, kit::TextFit::Wrap);
    ui.SwitchButton = engine::WeakOf(&face.GetObject().AddComponent<Button>());
    ui.Lamp = engine::WeakOf(&BuildLamp(c));
    // This call also fills ui.MusicValue, so ui must already exist when the slider is built.
    ui.MusicSlider = engine::WeakOf(&BuildMusicSlider(c, ui));

    ui.List = engine::WeakOf(&BuildList(root));
    // Near the top of the paw's area, whose bottom edge carries the ledge; both follow kPawArea if
    // it moves.
    ui.BounceCount = engine::WeakOf(&kit::AddLabel(root, "BounceCount", kit::Anchor::Inside,
                                                   {kPawArea.x, kPawArea.y + 10, kPawArea.w, 70}, "", 50,
                                                   kInk, TextAlign::MiddleCenter, kit::TextFit::Wrap));
    kit::AddLabel(root, "Hint", kit::Anchor::Inside, {40, 1030, 1000, 44},
                  "<color=#B8C0E0>Tap SWITCH, drag the slider, scroll the list</color>", 36, kInk,
                  TextAlign::MiddleCenter, kit::TextFit::Wrap);
    return ui;
}

}  // namespace game::demo
