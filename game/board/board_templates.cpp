/*
 * Builds the board's objects in code: a template is a name plus a builder that adds components and
 * children to the root it is given. RegisterBoardTemplates hands the builders to the engine, and
 * they hold their own copies of the board data, so they can run after the registering call has
 * returned. Templates refer to each other by name alone: a cell stores the name of its destruction
 * effect, so that name must be registered as well.
 */
#include "game/board/board_templates.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/common/cell_color.h"
#include "game/board/board_data.h"
#include "game/board/board_palette.h"
#include "game/board/board_sorting.h"
#include "game/board/cell.h"
#include "game/board/cell_line_render.h"
#include "game/board/destroyable_object.h"
#include "game/board/effect_tween.h"
#include "game/board/fx_trail.h"
#include "game/board/trail_look.h"
#include "game/settings/reduced_motion_bursts.h"

namespace game {

namespace {

std::string ColorName(CellColor c) {
    return std::string(ToString(c));
}

// Puts the body and collider on the root and the picture on a child. The child is made before Cell
// because Cell is given a weak handle to the child's renderer; without that handle Cell::Upgrade
// returns early and the picture never changes.
void BuildCell(engine::Object& root, const BoardCellBody& body, CellColor color, CellType type,
               const std::string& sprite, const std::string& vfx, int order) {
    engine::Engine& e = root.GetEngine();
    root.AddComponentWith<engine::Rigidbody2D>([&](engine::Rigidbody2D& rb) {
        rb.SetMass(body.Mass);
        rb.SetGravityScale(body.GravityScale);
        rb.SetLinearDamping(body.LinearDamping);
        rb.SetAngularDamping(body.AngularDamping);
    });
    root.AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& c) {
        c.SetRadius(body.Radius);
        c.SetFriction(body.Friction);
        c.SetBounciness(body.Bounciness);
    });
    engine::Object& look = e.CreateObject("Sprite", &root);
    auto& sr = look.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
        s.Sprite = engine::Sprite(sprite);
        s.Size = {body.SpriteSize, body.SpriteSize};
        s.SortingOrder = order;
    });
    root.AddComponentWith<Cell>([&](Cell& c) {
        c.renderer = engine::WeakOf(&sr);
        c.color = color;
        c.type = type;
        c.destroyVfx = vfx;
    });
}

// Makes the same label twice: a dark, slightly shifted copy at order 40 and the coloured one at
// 41, above it. Neither gets its text here, so whatever fills the label must set both children, or
// the shadow will not match.
void AddLabelText(engine::Object& root, float fontSize, engine::Color color) {
    engine::Engine& e = root.GetEngine();
    engine::Object& shadow = e.CreateObject("Shadow", &root);
    shadow.SetLocalPosition({0.025f, -0.03f});
    shadow.AddComponentWith<engine::TextRenderer>([&](engine::TextRenderer& t) {
        t.FontSize = fontSize;
        t.Color = {0.05f, 0.04f, 0.12f, 0.75f};
        t.SortingOrder = sorting::kLabels;
    });
    engine::Object& text = e.CreateObject("Text", &root);
    text.AddComponentWith<engine::TextRenderer>([&](engine::TextRenderer& t) {
        t.FontSize = fontSize;
        t.Color = color;
        t.SortingOrder = sorting::kLabels + 1;
    });
}

// Builds a cell's destruction effect or, with blast set, a bomb's larger one. The tweens and the
// root's lifeTime all derive from PopLifeTime: at 0.5 the flash runs 0.5 and the ring 0.35, while
// the root has 0.5 for a pop and 0.8 for a blast, so no tween outlasts its root.
void BuildPop(engine::Object& root, const BoardEffects& fx, CellColor color, bool blast) {
    engine::Engine& e = root.GetEngine();
    const engine::Color tint = CellTint(color);
    const engine::Color glow = CellGlow(color);
    root.AddComponentWith<DestroyableObject>(
        [&](DestroyableObject& d) { d.lifeTime = blast ? fx.PopLifeTime * 1.6f : fx.PopLifeTime; });
    if (blast) {
        engine::Object& flash = e.CreateObject("Flash", &root);
        flash.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
            s.Sprite = engine::Sprite("board/blast.svg");
            s.Size = {3.2f, 3.2f};
            s.SortingOrder = sorting::kEffects;
        });
        flash.AddComponentWith<EffectTween>([&](EffectTween& t) {
            t.Duration = fx.PopLifeTime;
            t.StartScale = 0.4f;
            t.EndScale = 1.3f;
            t.StartAlpha = 1.0f;
            t.EndAlpha = 0.0f;
        });
    }
    engine::Object& ring = e.CreateObject("Ring", &root);
    ring.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
        s.Sprite = engine::Sprite("board/ring.svg");
        s.Size = blast ? engine::Vec2{2.4f, 2.4f} : engine::Vec2{1.1f, 1.1f};
        s.Color = {glow.r, glow.g, glow.b, 0.9f};
        s.SortingOrder = sorting::kEffects + 1;
    });
    ring.AddComponentWith<EffectTween>([&](EffectTween& t) {
        t.Duration = fx.PopLifeTime * 0.7f;
        t.StartScale = 0.45f;
        t.EndScale = 1.25f;
        t.StartAlpha = 1.0f;
        t.EndAlpha = 0.0f;
    });
    root.AddComponentWith<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
        p.Looping = false;
        p.Duration = fx.PopLifeTime;
        p.EmissionRate = 0.0f;
        // With EmissionRate at 0, this burst at time 0 is the only source of sparks. A
        // PopParticles of 8 gives 8 for a pop and 24 for a blast.
        p.Bursts = {{0.0f, blast ? fx.PopParticles * 3 : fx.PopParticles}};
        p.StartLifetime = {0.22f, 0.42f};
        p.StartSpeed = blast ? engine::FloatRange{3.0f, 7.0f} : engine::FloatRange{1.5f, 4.0f};
        p.StartSize = {0.1f, 0.24f};
        // Moves each channel of the tint halfway to white: 0.2 becomes 0.6 and 1.0 stays 1.0.
        p.StartColor = {tint.r * 0.5f + 0.5f, tint.g * 0.5f + 0.5f, tint.b * 0.5f + 0.5f, 1.0f};
        p.GravityModifier = 0.35f;
        p.ShapeRadius = 0.25f;
        p.FadeOut = true;
        p.EndSizeScale = 0.3f;
        p.Sprite = engine::Sprite("board/spark.svg");
        p.SortingOrder = sorting::kEffects + 2;
    });
    root.AddComponent<ReducedMotionBursts>();
}

}  // namespace

std::string CellTemplateName(CellColor color) {
    return "Cell_" + ColorName(color);
}
std::string BombTemplateName(CellColor color) {
    return "BombCell_" + ColorName(color);
}
// Used both to register the effect and to fill destroyVfx in the cells, so a changed prefix
// reaches both sides at once.
std::string PopTemplateName(CellColor color) {
    return "CellPop_" + ColorName(color);
}
std::string BlastTemplateName(CellColor color) {
    return "BombBlast_" + ColorName(color);
}

std::vector<CellTemplate> DefaultCellPrefabs() {
    std::vector<CellTemplate> out;
    for (CellColor c : kBoardColors) out.push_back({CellTemplateName(c), c, CellType::normal});
    return out;
}

// Five colours with three names each, plus the four fixed names, make 19. The list is kept by hand
// beside RegisterBoardTemplates, so a template added there has to be added here too.
std::vector<std::string> BoardTemplateNames() {
    std::vector<std::string> names;
    for (CellColor c : kBoardColors)
        for (const std::string& name : {BombTemplateName(c), PopTemplateName(c), BlastTemplateName(c)})
            names.push_back(name);
    for (const char* name : {board_templates::kChainLine, board_templates::kCellNumber,
                             board_templates::kCellMultiplier, board_templates::kEnergyTrail})
        names.emplace_back(name);
    return names;
}

std::vector<CellTemplate> DefaultBombs() {
    std::vector<CellTemplate> out;
    for (CellColor c : kBoardColors) out.push_back({BombTemplateName(c), c, CellType::bomb});
    return out;
}

void RegisterBoardTemplates(engine::Engine& e, const BoardData& data,
                            const std::vector<CellTemplate>& cellPrefabs,
                            engine::Weak<engine::Object> trailTarget) {
    const BoardCellBody body = data.Cell;
    const BoardEffects fx = data.Effects;
    const BoardTrail trail = data.Trail;

    // The conditional yields a temporary list either way, a copy when cellPrefabs is used, and the
    // loop keeps it alive until it ends. Normal cells are registered before the rest, which is why
    // a later template of the same name takes their place.
    for (const CellTemplate& t : cellPrefabs.empty() ? DefaultCellPrefabs() : cellPrefabs) {
        // The colour is copied out because t refers into a list that is gone by the time the
        // builder runs later. Only the entry's name and colour are used; the cell is built as
        // normal whatever else the entry holds.
        const CellColor c = t.color;
        e.RegisterTemplate(t.Name, [body, c](engine::Object& root) {
            BuildCell(root, body, c, CellType::normal, CellSpritePath(c), PopTemplateName(c),
                      sorting::kCells);
        });
    }
    // Bombs and effects do not follow cellPrefabs: every board colour gets them, even one the
    // given list leaves out.
    for (CellColor c : kBoardColors) {
        e.RegisterTemplate(BombTemplateName(c), [body, c](engine::Object& root) {
            BuildCell(root, body, c, CellType::bomb, BombSpritePath(c), BlastTemplateName(c),
                      sorting::kBombs);
        });
        e.RegisterTemplate(PopTemplateName(c),
                           [fx, c](engine::Object& root) { BuildPop(root, fx, c, false); });
        e.RegisterTemplate(BlastTemplateName(c),
                           [fx, c](engine::Object& root) { BuildPop(root, fx, c, true); });
    }

    e.RegisterTemplate(board_templates::kChainLine, [fx](engine::Object& root) {
        // The LineRenderer is added before CellLineRender, whose Awake looks it up once and keeps
        // the pointer. If the lookup found nothing, Set would record the two ends but draw no
        // line.
        root.AddComponentWith<engine::LineRenderer>([&](engine::LineRenderer& l) {
            l.SetWidth(fx.LineWidth);
            l.StartColor = {1.0f, 1.0f, 1.0f, 0.95f};
            l.EndColor = {1.0f, 0.95f, 0.75f, 0.95f};
            l.SortingOrder = sorting::kLines;
        });
        root.AddComponent<CellLineRender>();
    });
    // This label has no lifeTime, unlike the count label below, so it stays until something else
    // removes it.
    e.RegisterTemplate(board_templates::kCellNumber, [fx](engine::Object& root) {
        AddLabelText(root, fx.NumberFontSize, engine::Color::White());
    });
    e.RegisterTemplate(board_templates::kCellMultiplier, [fx](engine::Object& root) {
        root.AddComponentWith<DestroyableObject>(
            [&](DestroyableObject& d) { d.lifeTime = fx.LabelLifeTime; });
        root.AddComponentWith<EffectTween>([&](EffectTween& t) {
            // The tween lasts exactly as long as the lifeTime above, so the label reaches alpha 0
            // when its time is up. Change the two together.
            t.Duration = fx.LabelLifeTime;
            t.StartScale = 1.0f;
            t.EndScale = 1.15f;
            t.StartAlpha = 1.0f;
            t.EndAlpha = 0.0f;
            t.Rise = fx.LabelRise;
            t.HoldFraction = 0.45f;
        });
        AddLabelText(root, fx.CountFontSize, engine::Color::Hex(0xFFE27A));
    });

    const engine::AnimationCurve angle = ToCurve(trail.AngleVelCurve);
    const engine::AnimationCurve velocity = ToCurve(trail.VelocityCurve);
    e.RegisterTemplate(board_templates::kEnergyTrail,
                       [trail, angle, velocity, trailTarget](engine::Object& root) {
                           engine::Engine& en = root.GetEngine();
                           // Built switched off: the pool gives it its colour and count before it is counted
                           // in flight.
                           root.SetActive(false);
                           root.AddComponentWith<FxTrail>([&](FxTrail& f) {
                               f.Target = trailTarget;
                               f.AngleVelCurve = angle;
                               f.VelocityCurve = velocity;
                           });
                           root.AddComponentWith<engine::TrailRenderer>([&](engine::TrailRenderer& r) {
                               r.Time = trail.RibbonTime;
                               r.MinVertexDistance = 0.05f;
                               r.StartWidth = trail.RibbonWidth;
                               r.EndWidth = 0.0f;
                               // The ribbon and the sparks below both run on unscaled time, so
                               // slowing or stopping the game's time scale does not hold them up.
                               r.UseUnscaledTime = true;
                               r.SortingOrder = sorting::kTrails;
                           });
                           engine::Object& head = en.CreateObject("Head", &root);
                           head.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
                               s.Sprite = engine::Sprite("board/trail_glow.svg");
                               s.Size = {trail.HeadSize, trail.HeadSize};
                               s.SortingOrder = sorting::kTrails + 1;
                           });
                           root.AddComponentWith<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
                               // The sparks do not start with the object and have to be played
                               // from outside this builder. One play gives six sparks at once,
                               // since nothing is emitted over time and the system does not loop.
                               p.PlayOnAwake = false;
                               p.Looping = false;
                               p.Duration = 0.3f;
                               p.EmissionRate = 0.0f;
                               p.Bursts = {{0.0f, 6}};
                               p.StartLifetime = {0.15f, 0.3f};
                               p.StartSpeed = {1.0f, 2.5f};
                               p.StartSize = {0.08f, 0.16f};
                               p.FadeOut = true;
                               p.ShapeRadius = 0.1f;
                               p.UseUnscaledTime = true;
                               p.Sprite = engine::Sprite("board/spark.svg");
                               p.SortingOrder = sorting::kTrails + 2;
                           });
                           root.AddComponent<TrailLook>();
                       });
}

}  // namespace game
