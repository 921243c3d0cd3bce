/*
 * Registers a cell template and a scene whose builder lays out the camera, the backdrop, the box,
 * the UI, the paw and the music. The UI is built before the paw and the music because both attach
 * to its widgets through the weak references it returns. Afterwards the parts drive themselves:
 * CellDropper copies cells during fixed updates, the paw's animation calls back into PawBouncer,
 * and a button click reaches LampSwitch, which changes the lamp and the animator's "Bouncing"
 * parameter. The lamp, the switch and the animator each hold their own on state, and all three
 * have to start out on.
 */
#include "game/scenes/demo_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui_render/ui_render.h"
#include "game/scenes/demo_ui.h"
#include "lib/engine/orthographic_camera_scaler.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// The camera shows 19.2 units of height: 100 pixels a unit on the 1080 x 1920 reference screen, so
// the UI's reference units and the world line up there.
constexpr float kCameraHalfHeight = 9.6f;
constexpr float kReferencePixelsPerUnit = 100.0f;

constexpr float kCellRadius = 0.42f;
// The box's inside: walls at x = -kBoxHalfWidth and +kBoxHalfWidth, from the floor up to kBoxTop.
constexpr float kBoxHalfWidth = 4.7f;
constexpr float kFloorTop = -8.9f;
constexpr float kBoxTop = -1.3f;
constexpr float kWallThickness = 0.3f;

constexpr const char* kCellTemplate = "DemoCell";
constexpr const char* kCellSprites[] = {"demo/cell_red.svg", "demo/cell_blue.svg", "demo/cell_green.svg",
                                        "demo/cell_yellow.svg", "demo/cell_purple.svg"};

// The paw's jump: from its ledge up kPawJump units, with a short crouch before and after.
constexpr float kPawSize = 1.1f;
constexpr float kPawJump = 1.9f;
// Take-off and landing are times within the clip, so the paw is in the air from 0.15 to 1.05 and
// crouches for the rest of the 1.2 loop.
constexpr float kTakeOff = 0.15f;
constexpr float kLanding = 1.05f;
constexpr float kBounceLength = 1.2f;
// Halfway through the flight: 0.5 * (0.15 + 1.05) = 0.6. The top height key and the OnPeak event
// share it, so moving take-off or landing moves both.
constexpr float kPeak = 0.5f * (kTakeOff + kLanding);

// A reference-screen point (pixels from the top-left) in the world.
Vec2 ReferenceToWorld(float x, float y) {
    // The y axis flips, since pixels count downwards and the world upwards: (540, 960) becomes (0,
    // 0) and (0, 0) becomes (-5.4, 9.6).
    return {(x - 540.0f) / kReferencePixelsPerUnit, (960.0f - y) / kReferencePixelsPerUnit};
}

// Drops the cells into the box a row at a time, each row thrown down fast enough to clear the way
// for the next.
class CellDropper : public engine::Component {
  public:
    int Count = kDemoCellCount;
    // Must be at least 1, because the row number is found by dividing by it.
    int PerRow = 10;
    float RowInterval = 0.2f;
    // Above the box's rim at -1.3: a cell's lower edge starts no lower than -0.4 - 0.42 = -0.82,
    // so it enters from over the walls.
    float DropHeight = -0.4f;
    float DropSpeed = 5.0f;

    int Dropped() const { return dropped_; }

  protected:
    void FixedUpdate() override {
        // The timer starts at zero, so the first row falls on the first fixed step. It is set
        // afresh for each row instead of carrying the remainder over, so the real interval is
        // RowInterval rounded up to whole steps.
        timer_ -= GetEngine().GetTime().fixedDeltaTime;
        if (dropped_ >= Count || timer_ > 0.0f) return;
        timer_ = RowInterval;
        // The last row takes what is left: 60 cells at 10 a row make six full rows, while 65 would
        // end with a row of 5.
        int n = std::min(PerRow, Count - dropped_);
        // The farthest a cell's centre goes from the middle: 4.7 - 0.42 - 0.1 = 4.18, which leaves
        // 0.1 between the cell and the wall.
        float span = kBoxHalfWidth - kCellRadius - 0.1f;
        // Ten cells have nine gaps, so step is 8.36 / 9, about 0.93. Cells are 0.84 wide, and the
        // sideways jitter takes at most 0.08 from a gap, so neighbours in an unshifted row start
        // without touching. The max avoids a division by zero when a row holds a single cell.
        float step = 2.0f * span / float(std::max(1, PerRow - 1));
        // Every other row shifted by half a gap, so the rows settle into each other.
        float shift = (dropped_ / PerRow) % 2 ? 0.5f * step - 0.2f : 0.0f;
        for (int i = 0; i < n; ++i) {
            // Only the right side needs the clamp. In a shifted row, moved by about 0.26, the
            // tenth cell would start near 4.44, past the 4.28 where it meets the wall. The
            // leftmost start, -4.22, is already inside.
            float x = std::min(span, -span + shift + float(i) * step + engine::random::Range(-0.04f, 0.04f));
            float y = DropHeight + engine::random::Range(0.0f, 0.3f);
            Object& cell = GetEngine().Instantiate(kCellTemplate, {x, y});
            // At 5 units a second a row travels about 1 unit in the 0.2 interval even before
            // gravity adds to it, more than the 0.84 a cell measures.
            if (auto* body = cell.GetComponent<engine::Rigidbody2D>())
                body->SetVelocity({engine::random::Range(-0.6f, 0.6f), -DropSpeed});
        }
        dropped_ += n;
    }

  private:
    float timer_ = 0.0f;
    int dropped_ = 0;
};

// Counts the paw's jumps: at the top of each one its animation calls OnPeak, which throws a burst of
// sparks and updates the caption.
class PawBouncer : public engine::Component, public engine::AnimationEventReceiver {
  public:
    engine::Weak<engine::ParticleSystem> Sparks;
    engine::Weak<engine::ui::Label> Counter;

    // The event name has to match the one PawController puts in the bounce clip, or the jumps go
    // uncounted.
    PawBouncer() {
        RegisterAnimationEvent("OnPeak", [this] { OnPeak(); });
    }
    int Bounces() const { return bounces_; }

  protected:
    // The label is created empty, so the zero is written here, before the first jump.
    void Start() override { ShowCount(); }

  private:
    void OnPeak() {
        ++bounces_;
        if (auto* sparks = Sparks.Get()) sparks->Emit(16);
        ShowCount();
    }
    void ShowCount() {
        if (auto* label = Counter.Get())
            label->text = fmt::format("Bounces: <color=#FFC83D>{}</color>", bounces_);
    }

    int bounces_ = 0;
};

// The SWITCH button's work: flips the lamp, sends the paw to rest or back to bouncing, and taps.
class LampSwitch : public engine::Component {
  public:
    engine::Weak<Nadir::Lib::UI::Common::OnOffBase> Lamp;
    engine::Weak<engine::Animator> Paw;

    bool IsOn() const { return on_; }
    // Each receiver is looked up on its own, so a lamp, a paw or a haptics module that is absent
    // does not keep the others from following the switch.
    void Toggle() {
        on_ = !on_;
        if (auto* lamp = Lamp.Get()) lamp->OnOff(on_);
        if (auto* paw = Paw.Get()) paw->SetBool("Bouncing", on_);
        if (auto* haptics = GetEngine().GetModule<engine::Haptics>())
            haptics->Play(engine::HapticPreset::LightImpact);
    }

  private:
    // Starts true to agree with BuildLamp, which ends by switching its group on, and with the
    // animator's "Bouncing" default. If one of them started off, the first press would leave the
    // lamp and the paw out of step.
    bool on_ = true;
};

void BuildCell(Object& root) {
    root.SetName("Cell");
    // Faces stay upright: the cells slide and settle rather than roll.
    root.AddComponent<engine::Rigidbody2D>().SetFixedRotation(true);
    auto& collider = root.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(kCellRadius);
    collider.SetFriction(0.3f);
    collider.SetBounciness(0.15f);
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    // The bound comes from the table's size, so a new colour needs only another entry in
    // kCellSprites.
    sprite.Sprite = kCellSprites[engine::random::Range(0, int(std::size(kCellSprites)))];
    // The picture is as wide as the collider, so cells that touch in physics also touch on screen.
    sprite.Size = {2.0f * kCellRadius, 2.0f * kCellRadius};
}

// Makes an object with one sprite and returns the renderer, through which Wall reaches the object
// to add its collider. The orders used in this scene run from back to front: discs -100, the box's
// back -50, ledge 1, walls 5, paw 10, sparks 20.
engine::SpriteRenderer& Picture(engine::Engine& engine, std::string name, const char* sprite, Vec2 position,
                                Vec2 size, int order) {
    Object& o = engine.CreateObject(std::move(name));
    o.SetPosition(position);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.Sprite = sprite;
    r.Size = size;
    r.SortingOrder = order;
    return r;
}

// A few faint discs on the night-blue clear colour: cheap to draw in software, unlike a full-screen
// picture.
void BuildBackdrop(engine::Engine& engine) {
    struct Disc {
        Vec2 at;
        float size;
    };
    static constexpr Disc kDiscs[] = {{{-4.2f, 7.4f}, 2.4f},  {{3.8f, 5.0f}, 3.6f},  {{-0.6f, 2.0f}, 1.6f},
                                      {{-4.0f, -1.6f}, 3.0f}, {{4.4f, -3.4f}, 2.2f}, {{-1.6f, -8.0f}, 3.8f}};
    for (const Disc& d : kDiscs) Picture(engine, "Bokeh", "demo/bokeh.svg", d.at, {d.size, d.size}, -100);
}

void BuildCamera(engine::Engine& engine) {
    Object& o = engine.CreateObject("Main Camera");
    auto& cam = o.AddComponent<engine::Camera>();
    cam.OrthographicSize = kCameraHalfHeight;
    cam.BackgroundColor = Color::Hex(0x1C2546);
    auto& scaler = o.AddComponent<TesselLib::Engine::OrthographicCameraScaler>();
    scaler.Reset();
}

// A static wall: a box collider with its stone drawn over it.
void Wall(engine::Engine& engine, const char* name, const char* sprite, Vec2 center, Vec2 size) {
    auto& r = Picture(engine, name, sprite, center, size, 5);
    r.GetObject().AddComponent<engine::BoxCollider2D>().SetSize(size);
}

void BuildBox(engine::Engine& engine) {
    float height = kBoxTop - kFloorTop;
    Picture(engine, "BoxBack", "demo/box_back.svg", {0.0f, kFloorTop + 0.5f * height},
            {2 * kBoxHalfWidth, height}, -50);
    // The side walls reach below the floor's top by the floor's thickness, which closes the
    // corners: 7.6 + 0.3 = 7.9 high, from -9.2 up to -1.3.
    float wallHeight = height + kWallThickness;
    float wallY = kFloorTop - kWallThickness + 0.5f * wallHeight;
    // Positions are centres, so each wall is moved out by half its thickness to put its inner face
    // exactly on the box's half width.
    Wall(engine, "LeftWall", "demo/wall.svg", {-kBoxHalfWidth - 0.5f * kWallThickness, wallY},
         {kWallThickness, wallHeight});
    Wall(engine, "RightWall", "demo/wall.svg", {kBoxHalfWidth + 0.5f * kWallThickness, wallY},
         {kWallThickness, wallHeight});
    // The floor is 2 * (4.7 + 0.3) = 10 wide and runs beneath both walls, so no cell can slip out
    // at a corner.
    Wall(engine, "Floor", "demo/floor.svg", {0.0f, kFloorTop - 0.5f * kWallThickness},
         {2 * (kBoxHalfWidth + kWallThickness), kWallThickness});
    engine.CreateObject("Cells").AddComponent<CellDropper>();
}

// The position keys hold world heights worked out from restY, so a controller fits only a paw that
// stands at that height. Both clips loop and write the same four properties.
std::shared_ptr<const engine::AnimatorController> PawController(float restY) {
    using engine::AnimationCurve;
    using engine::AnimProperty;
    using engine::Keyframe;
    // A thrown body's height is a parabola; with its slopes at take-off, top and landing as tangents
    // the curve is that parabola exactly.
    float flight = kLanding - kTakeOff;
    // Climbing 1.9 in half the flight, 0.45, averages about 4.2 units a second; a parabola that is
    // level at the top leaves at twice its average, 4 * 1.9 / 0.9, about 8.4.
    float speed = 4.0f * kPawJump / flight;
    engine::AnimClip bounce;
    bounce.Name = "bounce";
    bounce.Length = kBounceLength;
    bounce.Loop = true;
    // The last two numbers of a key are its incoming and outgoing slopes. They differ at take-off
    // and landing: zero on the crouch side keeps the paw on its ledge, while the flight side has
    // the full speed up or down.
    bounce.AddTrack("", AnimProperty::PositionY,
                    AnimationCurve({{0.0f, restY},
                                    {kTakeOff, restY, 0.0f, speed},
                                    {kPeak, restY + kPawJump},
                                    {kLanding, restY, -speed, 0.0f},
                                    {kBounceLength, restY}}));
    // Width and height change against each other, which keeps the paw's area roughly constant:
    // 1.25 by 0.78 in the crouch, 0.88 by 1.14 at take-off. The first and last keys are equal, so
    // the loop restarts without a jump.
    bounce.AddTrack("", AnimProperty::ScaleX,
                    AnimationCurve({{0.0f, 1.25f},
                                    {kTakeOff, 0.88f},
                                    {0.35f, 1.0f},
                                    {0.9f, 1.0f},
                                    {kLanding, 0.92f},
                                    {1.12f, 1.3f},
                                    {kBounceLength, 1.25f}}));
    bounce.AddTrack("", AnimProperty::ScaleY,
                    AnimationCurve({{0.0f, 0.78f},
                                    {kTakeOff, 1.14f},
                                    {0.35f, 1.0f},
                                    {0.9f, 1.0f},
                                    {kLanding, 1.1f},
                                    {1.12f, 0.72f},
                                    {kBounceLength, 0.78f}}));
    // The tilt is zero at take-off and landing, so the paw is upright whenever it touches the
    // ledge.
    bounce.AddTrack("", AnimProperty::Rotation,
                    AnimationCurve({{kTakeOff, 0.0f}, {0.4f, -8.0f}, {0.8f, 8.0f}, {kLanding, 0.0f}}));
    bounce.AddEvent(kPeak, "OnPeak");

    engine::AnimClip rest;
    rest.Name = "rest";
    rest.Length = 1.6f;
    rest.Loop = true;
    // Height and rotation never change in this clip, but they are keyed so that resting sets them
    // itself instead of depending on what the jump left behind.
    rest.AddTrack("", AnimProperty::PositionY, AnimationCurve::Constant(0.0f, 1.6f, restY));
    rest.AddTrack("", AnimProperty::Rotation, AnimationCurve::Constant(0.0f, 1.6f, 0.0f));
    rest.AddTrack("", AnimProperty::ScaleX, AnimationCurve({{0.0f, 1.0f}, {0.8f, 1.05f}, {1.6f, 1.0f}}));
    rest.AddTrack("", AnimProperty::ScaleY, AnimationCurve({{0.0f, 1.0f}, {0.8f, 0.94f}, {1.6f, 1.0f}}));

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool("Bouncing", true);
    controller->AddClip(std::move(bounce));
    controller->AddClip(std::move(rest));
    engine::AnimLayer& layer = controller->AddLayer("Base");
    layer.AddState("Bounce", "bounce");
    layer.AddState("Rest", "rest");
    // Leaves the jump only while crouched on the ledge, so the paw never stops in mid-air.
    layer.AddTransition("Bounce", "Rest").When("Bouncing", engine::ConditionMode::IfNot).WithExitTime(0.1f);
    // Needs no exit time: the rest clip holds the paw at ledge height throughout, so a jump can
    // begin from any point of it.
    layer.AddTransition("Rest", "Bounce").When("Bouncing", engine::ConditionMode::If);
    return controller;
}

engine::Animator& BuildPaw(engine::Engine& engine, engine::Weak<engine::ui::Label> counter) {
    // The same area, in reference pixels, places the counter label in the UI; the ledge goes at
    // the middle of its bottom edge.
    const engine::Rect& area = demo::kPawArea;
    Vec2 ledge = ReferenceToWorld(area.x + 0.5f * area.w, area.y + area.h);
    Picture(engine, "PawLedge", "demo/floor.svg", {ledge.x, ledge.y - 0.1f}, {2.4f, 0.22f}, 1);
    // The ledge's centre is 0.1 below the point and half its height is 0.11, so its upper face,
    // where the feet rest, lies 0.01 above the point.
    float restY = ledge.y + 0.01f;

    Object& sparksObject = engine.CreateObject("PawSparks");
    // The paw's position is at its feet, so half its size is added to reach its middle at the top
    // of the jump: 1.9 + 0.55 = 2.45 above the resting height.
    sparksObject.SetPosition({ledge.x, restY + kPawJump + 0.5f * kPawSize});
    auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
    // Not playing by itself and with a zero rate, the system gives off sparks only when PawBouncer
    // calls Emit.
    sparks.PlayOnAwake = false;
    sparks.Looping = false;
    sparks.EmissionRate = 0.0f;
    sparks.StartLifetime = {0.5f, 0.9f};
    sparks.StartSpeed = {1.5f, 3.2f};
    sparks.StartSize = {0.22f, 0.4f};
    sparks.StartColor = Color::Hex(0xFFD96B);
    sparks.GravityModifier = 0.25f;
    sparks.ShapeRadius = 0.35f;
    sparks.FadeOut = true;
    sparks.EndSizeScale = 0.3f;
    sparks.Sprite = engine::Sprite("demo/star.svg");
    sparks.SortingOrder = 20;

    Object& paw = engine.CreateObject("Paw");
    paw.SetPosition({ledge.x, restY});
    auto& sprite = paw.AddComponent<engine::SpriteRenderer>();
    sprite.Sprite = engine::Sprite("demo/paw.svg", 100.0f, {0.5f, 0.0f});  // squashes against its feet
    sprite.Size = {kPawSize, kPawSize};
    sprite.SortingOrder = 10;
    auto& bouncer = paw.AddComponent<PawBouncer>();
    bouncer.Sparks = engine::WeakOf(&sparks);
    bouncer.Counter = std::move(counter);
    // The animator is handed back so that the lamp switch can set its parameter.
    return paw.AddComponent<engine::Animator>(PawController(restY));
}

void BuildMusic(engine::Engine& engine, demo::DemoUi& ui) {
    auto& source = engine.CreateObject("Music").AddComponent<engine::AudioSource>();
    source.SetLoop(true);
    source.SetBus(engine::AudioBus::Music);
    // The source exists even without an audio module or when the clip fails to load. A load
    // failure is logged and the build goes on, so the slider still works, in silence.
    if (auto* audio = engine.GetModule<engine::Audio>()) {
        try {
            source.SetClip(audio->LoadClip("main_theme"));
            source.Play();
        } catch (const std::exception& e) {
            engine::log::ErrorF("demo", "no music: {}", e.what());
        }
    }
    engine::ui::Slider* slider = ui.MusicSlider.Get();
    if (!slider) return;
    // Captures weak references by value: ui is a local of BuildDemo and is gone by the time the
    // slider is dragged.
    slider->onValueChanged.Subscribe([music = engine::WeakOf(&source), value = ui.MusicValue](float v) {
        if (auto* s = music.Get()) s->SetVolume(v);
        // Rounded, not cut off, because a float a hair under 0.7 would otherwise show as 69%.
        if (auto* label = value.Get()) label->text = fmt::format("{}%", int(std::lround(v * 100.0f)));
    });
    // Set after subscribing, so the starting value goes through the handler too, setting the
    // volume and giving the empty label its first text, 70%.
    slider->SetValue(0.7f);
}

void BuildDemo(engine::Engine& engine) {
    // The order of this list matters: the title's markup picks sprites by index, 0 for the paw and
    // 1 for the heart.
    if (auto* renderer = engine.GetModule<engine::Renderer>())
        renderer->Text().RegisterSpriteSet(engine::ui::kDefaultUiSpriteSet,
                                           {engine::Sprite("demo/paw.svg"), engine::Sprite("demo/heart.svg"),
                                            engine::Sprite("demo/star.svg")});
    BuildCamera(engine);
    BuildBackdrop(engine);
    BuildBox(engine);

    demo::DemoUi ui = demo::BuildDemoUi(engine);
    engine::Animator& paw = BuildPaw(engine, ui.BounceCount);
    BuildMusic(engine, ui);
    if (auto* button = ui.SwitchButton.Get()) {
        // The switch sits on the button's own object, so the two share a lifetime; the lamp and
        // the paw live elsewhere and are held weakly.
        auto& lampSwitch = button->GetObject().AddComponent<LampSwitch>();
        lampSwitch.Lamp = ui.Lamp;
        lampSwitch.Paw = engine::WeakOf(&paw);
        button->onClick.Subscribe(engine::BindWeak(&lampSwitch, &LampSwitch::Toggle));
    }
}

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
    engine.RegisterTemplate(kCellTemplate, BuildCell);
    engine.RegisterScene(kDemoSceneName, BuildDemo);
}

}  // namespace game
