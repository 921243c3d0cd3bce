/*
 * Builds one holder object under the given root, with a backdrop sprite and four looping particle
 * systems as its children, and returns weak handles to them. Each particle system is first
 * described by a SceneryParticleSetup, which AddSceneryParticles copies onto a new component
 * before adding the reduced-motion component beside it. The StageColor goes onto the holder last,
 * because its fields are filled from the handles gathered until then. The systems do not play on
 * awake: StageColor tints them and starts them.
 */
#include "game/presentation/scenery_scene.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/presentation/reduced_scenery_motion.h"

namespace game {

namespace {

engine::SpriteRenderer& AddScenerySprite(engine::Engine& e, engine::Object& parent, const char* name,
                                         engine::Vec2 at, const char* sprite, engine::Vec2 size, int layer,
                                         int sorting) {
    engine::Object& o = e.CreateObject(name, &parent);
    o.SetPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.Sprite = engine::Sprite(sprite);
    r.Size = size;
    r.SortingLayer = layer;
    r.SortingOrder = sorting;
    return r;
}

// The authored motion of one scenery particle system.
struct SceneryParticleSetup {
    // Only the pointer is kept, so the text must live until AddSceneryParticles has made an
    // engine::Sprite from it. The names passed here are constants, which do.
    const char* Sprite = "";
    // The default layer is the monsters' own, where the order decides what is in front. Of the
    // four systems only the drifting fish leave it.
    int SortingLayer = 0;
    int SortingOrder = 0;
    float Duration = 5.0f;
    engine::FloatRange StartLifetime{5.0f};
    engine::FloatRange StartSpeed{1.0f};
    engine::FloatRange StartSize{0.5f};
    float GravityModifier = 0.0f;
    float EmissionRate = 1.0f;
    std::vector<engine::ParticleBurst> Bursts;
    float ShapeRadius = 1.0f;
    float EndSizeScale = 1.0f;
    int MaxParticles = 10;
};

// The stage starts each system (StageColor), after tinting it.
engine::ParticleSystem& AddSceneryParticles(engine::Engine& e, engine::Object& parent, const char* name,
                                            engine::Vec2 at, const SceneryParticleSetup& setup) {
    engine::Object& o = e.CreateObject(name, &parent);
    o.SetPosition(at);
    auto& p = o.AddComponentWith<engine::ParticleSystem>([&](engine::ParticleSystem& s) {
        s.Duration = setup.Duration;
        s.Looping = true;
        // Playing on awake would let particles appear before StageColor has set their start
        // colour.
        s.PlayOnAwake = false;
        s.StartLifetime = setup.StartLifetime;
        s.StartSpeed = setup.StartSpeed;
        s.StartSize = setup.StartSize;
        s.GravityModifier = setup.GravityModifier;
        s.EmissionRate = setup.EmissionRate;
        s.Bursts = setup.Bursts;
        s.ShapeRadius = setup.ShapeRadius;
        s.FadeOut = true;
        s.EndSizeScale = setup.EndSizeScale;
        s.MaxParticles = setup.MaxParticles;
        s.Sprite = engine::Sprite(setup.Sprite);
        s.SortingLayer = setup.SortingLayer;
        s.SortingOrder = setup.SortingOrder;
    });
    // The Awake of this component looks up the particle system on the same object and copies its
    // values as the authored ones. It therefore has to come after the settings above: without a
    // system to find, it would leave the motion alone for good.
    o.AddComponent<ReducedSceneryMotion>();
    return p;
}

// Sets what every system here must choose for itself, the picture and the order; the rest keeps
// the defaults until the caller overrides it.
SceneryParticleSetup SceneryParticleLook(const char* sprite, int sorting) {
    SceneryParticleSetup s;
    s.Sprite = sprite;
    s.SortingOrder = sorting;
    return s;
}

}  // namespace

// The handles in the result are weak, so holding a Scenery does not keep its objects alive, and a
// user has to check what Get returns.
Scenery AddScenery(engine::Engine& e, engine::Object& root) {
    engine::Object& holder = e.CreateObject("Scenery", &root);
    Scenery out;
    // From just under the strip to above the top of the tallest phone's view.
    out.background = engine::WeakOf(&AddScenerySprite(e, holder, "Backdrop", {0.0f, 4.7f}, kBattleBackdropSprite,
                                                      {9.6f, 10.4f}, kSceneryLayer, kBackdropSorting));

    // Fish drift slowly through the whole field...
    SceneryParticleSetup fish1 = SceneryParticleLook(kSceneryFishSprite, kFishSorting);
    // Layer -1 puts these fish behind the monsters, and order 1 puts them in front of the
    // backdrop, which has order 0 in the same layer.
    fish1.SortingLayer = kSceneryLayer;
    fish1.StartLifetime = {6.0f, 9.0f};
    fish1.StartSpeed = {0.15f, 0.4f};
    fish1.StartSize = {0.35f, 0.6f};
    fish1.EmissionRate = 0.7f;
    fish1.ShapeRadius = 3.8f;
    // With 0.7 fish a second living 6 to 9 seconds, about 4 to 6 are alive at once, so the cap of
    // 12 leaves room for chance.
    fish1.MaxParticles = 12;
    out.fish1 = engine::WeakOf(&AddSceneryParticles(e, holder, "FishParticle1", {0.0f, 4.2f}, fish1));
    // ...and a few leap up around the hero now and then.
    SceneryParticleSetup fish2 = SceneryParticleLook(kSceneryFishSprite, kSoundFrontSorting);
    fish2.Duration = 4.0f;
    fish2.StartLifetime = {1.2f, 1.8f};
    fish2.StartSpeed = {1.2f, 1.8f};
    fish2.StartSize = {0.25f, 0.4f};
    fish2.GravityModifier = 0.12f;
    // With no steady emission these fish come from the burst alone, 3 in each loop of 4 seconds.
    // The longest life is 1.8 seconds, so one group is gone before the next. Reduced motion sets
    // the burst's count to 0, and then no new fish appear here at all.
    fish2.EmissionRate = 0.0f;
    fish2.Bursts = {{0.5f, 3}};
    fish2.ShapeRadius = 0.5f;
    fish2.EndSizeScale = 0.6f;
    fish2.MaxParticles = 8;
    out.fish2 = engine::WeakOf(&AddSceneryParticles(e, holder, "FishParticle2", kHeroPosition, fish2));
    // The hero hums: notes rise from it, with larger dark echoes behind them.
    SceneryParticleSetup sound1 = SceneryParticleLook(kSceneryNoteSprite, kSoundFrontSorting);
    sound1.StartLifetime = {1.8f, 2.6f};
    sound1.StartSpeed = {0.3f, 0.6f};
    sound1.StartSize = {0.28f, 0.4f};
    // Negative gravity lifts the notes, where the positive value of the leaping fish pulls them
    // back down. Reduced motion sets either to 0.
    sound1.GravityModifier = -0.05f;
    sound1.EmissionRate = 0.9f;
    sound1.ShapeRadius = 0.45f;
    sound1.MaxParticles = 10;
    out.sound1 = engine::WeakOf(&AddSceneryParticles(
        e, holder, "SoundParticle1", {kHeroPosition.x + 0.3f, kHeroPosition.y + 0.5f}, sound1));
    // Order 3 keeps the echoes behind the first notes, which have order 5. They start on the other
    // side of the hero, 0.3 to the left instead of 0.3 to the right, and StageColor gives them the
    // stage's dark colour.
    SceneryParticleSetup sound2 = SceneryParticleLook(kSceneryNoteSprite, kSoundBackSorting);
    sound2.StartLifetime = {2.2f, 3.0f};
    sound2.StartSpeed = {0.2f, 0.45f};
    sound2.StartSize = {0.45f, 0.6f};
    sound2.GravityModifier = -0.04f;
    sound2.EmissionRate = 0.5f;
    sound2.ShapeRadius = 0.6f;
    sound2.EndSizeScale = 1.3f;
    sound2.MaxParticles = 8;
    out.sound2 = engine::WeakOf(&AddSceneryParticles(
        e, holder, "SoundParticle2", {kHeroPosition.x - 0.3f, kHeroPosition.y + 0.5f}, sound2));

    // CatSprite stays empty here. The hero's pictures must be added before StageColor's Start
    // runs, because it tints once and does not look at the list again.
    out.stageColor = engine::WeakOf(&holder.AddComponentWith<StageColor>([&](StageColor& c) {
        c.BGSprite = out.background;
        c.FishParticle1 = out.fish1;
        c.FishParticle2 = out.fish2;
        c.SoundParticle1 = out.sound1;
        c.SoundParticle2 = out.sound2;
    }));
    return out;
}

}  // namespace game
