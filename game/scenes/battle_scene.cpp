#include "game/scenes/battle_scene.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui_render/ui_render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/battle/battle_model.h"
#include "game/board/cell_manager.h"
#include "game/board/fx_trail.h"
#include "game/combat/bullet_base.h"
#include "game/combat/monster_templates.h"
#include "game/data/game_data_loader.h"
#include "game/data/monster_data_loader.h"
#include "game/lobby/game_menu.h"
#include "game/presentation/sound_scene.h"
#include "game/presentation/hero_effects.h"
#include "game/presentation/stage_color.h"
#include "game/presentation/trigger_machine.h"
#include "game/scenes/battle_template_check.h"
#include "game/settings/game_settings.h"
#include "game/ui/attack_count_sum_ui.h"
#include "game/ui/battle_hud_builder.h"
#include "game/scenes/first_run_guide.h"
#include "game/ui/ui_hold_interaction.h"
#include "game/ui/ui_result_stats.h"
#include "game/widgets/hud_art.h"
#include "lib/engine/orthographic_camera_scaler.h"

namespace game {

namespace {

constexpr CellColor kAttackColours[] = {CellColor::Blue, CellColor::Purple, CellColor::Yellow,
                                        CellColor::Green};

engine::Camera& AddCamera(engine::Engine& e, engine::Object& root, float halfHeight) {
    engine::Object& o = e.CreateObject("Main Camera", &root);
    auto& camera = o.AddComponentWith<engine::Camera>([&](engine::Camera& c) {
        c.OrthographicSize = halfHeight;
        c.BackgroundColor = engine::Color::Hex(0x121126);
    });
    // Taller phones see more sky and floor; the width of the battle and the board always fits.
    o.AddComponent<TesselLib::Engine::OrthographicCameraScaler>().Reset();
    return camera;
}

// Each colour attack pulses its gauge on the HUD when it fires.
PlayerAttackSetup AttackSetup(const BattleSceneData& data, const BattleHud& hud) {
    PlayerAttackSetup s;
    s.SpawnAnchor = data.Monsters.Area.PlayerAttackAnchor;
    s.BasicPrefab = data.Bullets.ProjectileFor(CellColor::Normal);
    s.AttackEndVfx = kAttackEndVfxTemplate;
    s.FinalAttack = HeroFinalAttack;
    for (size_t i = 0; i < std::size(kAttackColours); ++i) {
        std::string bullet = data.Bullets.ProjectileFor(kAttackColours[i]);
        if (!bullet.empty())
            s.Colours.push_back({kAttackColours[i], std::move(bullet), hud.energyWidgets[i]});
    }
    return s;
}

// The "+n" of a chain waits until the board is still and every trail has landed.
void LinkBoardToHud(const BoardScene& board, const BattleHud& hud) {
    engine::Weak<CellManager> manager = board.manager;
    if (AttackCountSumUI* sum = hud.attackSum.Get()) {
        sum->CurState = [manager] {
            const CellManager* m = manager.Get();
            return m ? BoardChainState(int(m->CurState())) : BoardChainState::Idle;
        };
        sum->TrailRemainCount = [] { return FxTrail::TrailRemainCount(); };
    }
    if (UIResultStats* stats = hud.resultStats.Get())
        stats->LongestChain = [manager] {
            const CellManager* m = manager.Get();
            return m ? m->Stats().LongestChain : 0;
        };
}

// The HUD's texts show a colour inline as <sprite=N>, N the colour's number: its symbol, as on its
// gauge. Only a run that draws has the pictures to set.
void RegisterColourSymbols(engine::Engine& e) {
    engine::Renderer* renderer = e.GetModule<engine::Renderer>();
    if (!renderer) return;
    std::vector<engine::Sprite> symbols(size_t(CellColor::Green) + 1);
    symbols[size_t(CellColor::Heart)] = engine::Sprite(hud::art::kHeart);
    symbols[size_t(CellColor::Blue)] = engine::Sprite(hud::art::kSymbolBlue);
    symbols[size_t(CellColor::Purple)] = engine::Sprite(hud::art::kSymbolPurple);
    symbols[size_t(CellColor::Yellow)] = engine::Sprite(hud::art::kSymbolYellow);
    symbols[size_t(CellColor::Green)] = engine::Sprite(hud::art::kSymbolGreen);
    renderer->Text().RegisterSpriteSet(engine::ui::kDefaultUiSpriteSet, std::move(symbols));
}

// The bubble each colour gauge shows while it is held: it tells what the colour's perks do, or what
// the colour still waits for, in place of its fixed caption.
std::array<engine::Object*, 4> TooltipBubbles(const BattleHud& hud) {
    std::array<engine::Object*, 4> bubbles{};
    for (size_t i = 0; i < bubbles.size(); ++i) {
        engine::Object* gauge = hud.energyWidgets[i].Get();
        const UIHoldInteraction* hold = gauge ? gauge->GetComponent<UIHoldInteraction>() : nullptr;
        engine::Object* bubble = hold ? hold->target.Get() : nullptr;
        if (!bubble) continue;
        for (engine::Object* child : bubble->Children())
            if (child->GetComponent<engine::ui::Label>()) child->SetActive(false);
        bubbles[i] = bubble;
    }
    return bubbles;
}

// The board registers its cell templates while the scene is built, over any template of the same
// name registered before; a projectile or effect by a cell's name would be lost.
void RefuseCellNamesOfBullets(const GameData& game, const BulletTemplateSet& bullets, const std::string& dir) {
    auto named = [](const auto& list, const std::string& id) {
        return std::any_of(list.begin(), list.end(), [&id](const auto& t) { return t.Id == id; });
    };
    for (size_t i = 0; i < game.CellTemplates.size(); ++i) {
        const std::string& id = game.CellTemplates[i].Id;
        if (named(bullets.Projectiles, id) || named(bullets.Explosions, id) || named(bullets.Effects, id))
            throw DataError(dir + "/cell_templates.json at /CellPrefabs/" + std::to_string(i) + "/Id: \"" + id +
                            "\" is also the name of a template in " + dir +
                            "/bullets/bullet_templates.json; the two would replace each other");
    }
}

}  // namespace

BattleSceneData LoadBattleSceneData(const std::string& dir) {
    BattleSceneData d;
    // The monster templates are read once: the stage data counts their hit points too.
    d.Monsters = LoadMonsterData(dir);
    d.Game = LoadGameData(dir, d.Monsters);
    CheckMonsterData(d.Monsters, d.Game, dir);
    d.Bullets = LoadBulletTemplates(dir);
    RefuseCellNamesOfBullets(d.Game, d.Bullets, dir);
    try {
        d.Board = LoadBoardData(dir + "/board/board.json");
    } catch (const std::runtime_error& e) {
        throw DataError(e.what());
    }
    d.Chat = LoadChatLists(dir);
    return d;
}

BattleScene BuildBattleScene(engine::Engine& e, const BattleSceneData& data) {
    // Before any piece that moves for show or makes a sound or a pulse reads the player's wishes.
    GameSettings::Of(e);
    BattleScene s;
    engine::Object& root = e.CreateObject("Battle");
    s.root = root.Handle();
    s.camera = engine::WeakOf(&AddCamera(e, root, data.Board.Layout.CameraHalfHeight));
    s.core = AddBattleCore(e, root, data.Game);
    s.combat = AddCombatArea(e, root, data.Monsters.Area);
    if (BattleModel* model = s.core.model.Get()) LinkCombat(*model, s.combat);
    s.board = BuildBoard(e, root, data.Board, CellPrefabsOf(data.Game));
    LinkBoardToBattle(s.board, s.core);

    engine::ui::Canvas& hudCanvas = engine::ui::CreateCanvas(e, "HudCanvas", kHudCanvasOrder);
    s.hud = BuildBattleHud(e, hudCanvas.GetObject(), s.core, data.Game);
    LinkBoardToHud(s.board, s.hud);
    s.attacks = AddPlayerAttacks(e, root, AttackSetup(data, s.hud));
    s.scenery = AddScenery(e, root);
    s.chat = AddChatter(e, data.Chat);
    s.hero = AddHero(e, s, data);
    if (TriggerMachine* triggers = s.hero.triggers.Get()) triggers->ChatManager = s.chat.manager;
    if (StageColor* tint = s.scenery.stageColor.Get()) tint->CatSprite = s.hero.fur;

    // The choice panel covers the whole screen and takes every touch while it is open.
    engine::ui::Canvas& perkCanvas = engine::ui::CreateCanvas(e, "PerkCanvas", kPerkCanvasOrder);
    s.perks = BuildPerkPanel(e, perkCanvas.GetObject(), data.Game);
    BuildPerkTooltips(e, hudCanvas.GetObject(), TooltipBubbles(s.hud), data.Game, data.Bullets);
    RegisterColourSymbols(e);
    FirstRunGuide::AddTo(e, hudCanvas.GetObject(), s, GameSettings::Of(e));

    engine::ui::Canvas& menuCanvas = engine::ui::CreateCanvas(e, "MenuCanvas", kMenuCanvasOrder);
    s.menu = engine::WeakOf(&BuildGameMenu(e, menuCanvas.GetObject()));
    AddBattleSound(e, root, s.core);

    RequireTemplates(e, BattleModel::kBattleScene, BattleTemplateNames(data));

    root.AddComponentWith<BattleSceneRefs>([&](BattleSceneRefs& r) {
        r.FeverButton = s.hud.feverButton;
        r.WinButtons = s.hud.winButtons;
        r.LoseButtons = s.hud.loseButtons;
    });
    return s;
}

void RegisterBattleTemplates(engine::Engine& e, const BattleSceneData& data, ProjectileCounts* counts) {
    RegisterMonsterTemplates(e, data.Monsters);
    BulletVisualBuilder visuals = AddBulletVisual;
    if (counts) {
        // Every projectile copy passes through its template's visual step once, named after its
        // template ("<id>(Clone)"); explosions and effects carry no BulletBase.
        visuals = [counts](engine::Object& root, engine::Object& visual, const BulletVisual& look) {
            AddBulletVisual(root, visual, look);
            if (!root.GetComponent<BulletBase>()) return;
            std::string id = root.Name();
            if (const auto cut = id.rfind("(Clone)"); cut != std::string::npos) id.erase(cut);
            ++(*counts)[id];
        };
    }
    RegisterBulletTemplates(e, data.Bullets, visuals);
    RegisterHeroTemplates(e, data.Monsters.Area.PlayerAttackAnchor);
}

void RegisterBattleScene(engine::Engine& e, const BattleSceneData& data, ProjectileCounts* counts) {
    RegisterBattleTemplates(e, data, counts);
    e.RegisterScene(BattleModel::kBattleScene, [&data](engine::Engine& en) { BuildBattleScene(en, data); });
}

}  // namespace game
