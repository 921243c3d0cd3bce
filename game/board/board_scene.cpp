/*
 * Assembles the playable board out of engine objects and connects it to the battle logic.
 * BuildBoard creates the trail target and templates first, then the solid well, the trail pool,
 * the cell manager that uses the pool, the spawners and the cover, and returns weak handles to
 * them. LinkBoardToBattle then fills callbacks through which the battle core asks about or changes
 * the board. The registered scene runs the whole sequence: modules, camera, battle core, board,
 * links. Spawned cells and bombs share one parent object, which the spawners and the manager both
 * receive.
 */
#include "game/board/board_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_raycaster.h"
#include "game/battle/battle_model.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_palette.h"
#include "game/board/board_sorting.h"
#include "game/board/board_status_label.h"
#include "game/board/board_templates.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/cell_spawner.h"
#include "game/board/effect_tween.h"
#include "game/board/fx_trail_pool.h"
#include "game/board/hide_cell_panel.h"
#include "game/board/stand_in_attack.h"
#include "game/common/game_data.h"

namespace game {

namespace {

// A static box with its picture; size and centre in world units.
void AddSolid(engine::Engine& e, engine::Object& parent, const char* name, engine::Vec2 center,
              engine::Vec2 size, const char* sprite, engine::Vec2 visibleSize, engine::Vec2 visibleOffset) {
    engine::Object& o = e.CreateObject(name, &parent);
    // The collider is centred on the object, while the picture sits on a child, so the drawn strip
    // can be shifted and sized without moving the solid box.
    o.SetPosition(center);
    o.AddComponentWith<engine::BoxCollider2D>([&](engine::BoxCollider2D& b) {
        b.SetSize(size);
        b.SetFriction(0.3f);
    });
    // A null sprite leaves a solid box that is not drawn.
    if (!sprite) return;
    engine::Object& look = e.CreateObject("Look", &o);
    look.SetLocalPosition(visibleOffset);
    look.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
        s.Sprite = engine::Sprite(sprite);
        s.Size = visibleSize;
        s.SortingOrder = sorting::kWalls;
    });
}

engine::Object& AddPicture(engine::Engine& e, engine::Object& parent, const char* name, engine::Vec2 at,
                           const char* sprite, engine::Vec2 size, int order) {
    engine::Object& o = e.CreateObject(name, &parent);
    // The position is in world units even though the object has a parent; the spawner pictures
    // below rely on this.
    o.SetPosition(at);
    o.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
        s.Sprite = engine::Sprite(sprite);
        s.Size = size;
        s.SortingOrder = order;
    });
    return o;
}

}  // namespace

void AddBoardModules(engine::Engine& e) {
    // Each module is added only when absent, because this runs again every time the board scene is
    // built.
    if (!e.GetModule<engine::Input>()) e.AddModule<engine::Input>();
    if (!e.GetModule<engine::Physics>()) e.AddModule<engine::Physics>();
    if (!e.GetModule<engine::Haptics>()) e.AddModule<engine::Haptics>();
    // The board's pointer-over-UI test shares the frame's UI hit through it.
    engine::ui::UiRaycaster::Require(e);
}

// Keeps the order of the game data and marks every template as a normal cell. Data without
// templates gives an empty list, which makes BuildBoard fall back to its default ones.
std::vector<CellTemplate> CellPrefabsOf(const GameData& data) {
    std::vector<CellTemplate> out;
    for (const CellTemplateInfo& t : data.CellTemplates) out.push_back({t.Id, t.Color, CellType::normal});
    return out;
}

engine::Object& AddBoardCamera(engine::Engine& e, engine::Object& root, const BoardData& data) {
    engine::Object& o = e.CreateObject("Main Camera", &root);
    o.AddComponentWith<engine::Camera>([&](engine::Camera& c) {
        // This is half the visible height: 8 shows 16 units, and at 9:16 that is 9 across, enough
        // for the default well of 8.3.
        c.OrthographicSize = data.Layout.CameraHalfHeight;
        c.BackgroundColor = engine::Color::Hex(0x121126);
    });
    return o;
}

BoardScene BuildBoard(engine::Engine& e, engine::Object& root, const BoardData& data,
                      const std::vector<CellTemplate>& cellPrefabs) {
    // This only logs; building goes on, so the caller has to add the modules beforehand.
    if (!engine::PhysicsOf(e))
        engine::log::Error("board", "the engine has no physics module; add it before building the board");
    const BoardLayout& L = data.Layout;
    const std::vector<CellTemplate> prefabs = cellPrefabs.empty() ? DefaultCellPrefabs() : cellPrefabs;
    BoardScene scene;

    engine::Object& board = e.CreateObject("Board", &root);
    scene.board = board.Handle();
    engine::Object& target = e.CreateObject("TrailTarget", &root);
    target.SetPosition({L.TrailTargetX, L.TrailTargetY});
    scene.trailTarget = target.Handle();
    // The registration takes the target's handle, so the target has to exist by now.
    RegisterBoardTemplates(e, data, prefabs, scene.trailTarget);

    // The well: walls reach well above the lid so a thrown cell never leaves the board.
    const float width = L.Right - L.Left;
    const float height = L.Ceiling - L.Floor;
    const float midX = (L.Left + L.Right) * 0.5f;
    const float midY = (L.Floor + L.Ceiling) * 0.5f;
    const float t = L.WallThickness;
    const float rim = 0.3f;  // how much of each wall and of the floor is drawn
    AddPicture(e, board, "Well", {midX, midY}, "board/board_well.svg", {width, height}, sorting::kWell);
    // Centred on the well, the wall passes both floor and lid by one thickness. With the defaults
    // it is 6.35 + 4 = 10.35 high and spans y from -9.55 to 0.8.
    const float wallHeight = height + 2.0f * t;
    // The box is pushed out by half its thickness so that its inner face lies exactly on Left:
    // centre -5.15, from -6.15 to -4.15. The picture is shifted back by 1 - 0.15 = 0.85, which
    // draws only the 0.3 strip next to the well, from -4.45 to -4.15.
    AddSolid(e, board, "WallLeft", {L.Left - t * 0.5f, midY}, {t, wallHeight}, "board/wall_side.svg",
             {rim, height + rim * 2.0f}, {t * 0.5f - rim * 0.5f, 0.0f});
    AddSolid(e, board, "WallRight", {L.Right + t * 0.5f, midY}, {t, wallHeight}, "board/wall_side.svg",
             {rim, height + rim * 2.0f}, {-t * 0.5f + rim * 0.5f, 0.0f});
    // Floor and lid are wider than the well by one thickness on each side, so they overlap the
    // walls and leave no gap at the corners.
    AddSolid(e, board, "Floor", {midX, L.Floor - t * 0.5f}, {width + 2.0f * t, t}, "board/wall_floor.svg",
             {width + rim * 2.0f, rim}, {0.0f, t * 0.5f - rim * 0.5f});
    // The offset is negative here because the face towards the well is the lower one.
    AddSolid(e, board, "Lid", {midX, L.Ceiling + t * 0.5f}, {width + 2.0f * t, t}, "board/wall_floor.svg",
             {width + rim * 2.0f, rim}, {0.0f, -t * 0.5f + rim * 0.5f});

    engine::Object& cells = e.CreateObject("Cells", &board);
    scene.cells = cells.Handle();
    engine::Object& numbers = e.CreateObject("CellNumbers", &board);
    engine::Object& trails = e.CreateObject("Trails", &root);
    // Created before the manager, whose setup takes a weak handle to this pool.
    auto& pool = trails.AddComponentWith<FxTrailPool>(
        [](FxTrailPool& p) { p.TrailPrefab = board_templates::kEnergyTrail; });
    scene.trails = engine::WeakOf(&pool);

    engine::Object& managerObject = e.CreateObject("CellManager", &board);
    auto& manager = managerObject.AddComponentWith<CellManager>([&](CellManager& m) {
        const BoardTuning& k = data.Manager;
        m.CellPrefabs = prefabs;
        m.TrailPool = engine::WeakOf(&pool);
        m.line = board_templates::kChainLine;
        m.cellNumber = board_templates::kCellNumber;
        m.cellMultiplier = board_templates::kCellMultiplier;
        m.CellNumberSpawner = numbers.Handle();
        m.setDelay = k.setDelay;
        m.destroyDelayNormal = k.destroyDelayNormal;
        m.destroyDelayFever = k.destroyDelayFever;
        m.bombDestroyBombDelayNormal = k.bombDestroyBombDelayNormal;
        m.bombDestroyBombDelayFever = k.bombDestroyBombDelayFever;
        m.cellDistance = k.cellDistance;
        // Distance from a cell's centre at which a press still counts: the radius plus the slack
        // beyond the rim. The defaults give 0.47 * 1.3 = 0.611.
        m.pickReach = data.Cell.Radius * (1.0f + k.pickSlack);
        m.bombDistance = k.bombDistance;
        m.bombDistanceIncrement = k.bombDistanceIncrement;
        m.bombScaleIncrement = k.bombScaleIncrement;
        m.bombForce = k.bombForce;
        m.bombs = DefaultBombs();
        // There is one upgraded picture for each colour except Normal; the pink one belongs to
        // Heart. A new colour needs its own field and line here.
        m.blueUpgrade = engine::Sprite(UpgradeSpritePath(CellColor::Blue));
        m.purpleUpgrade = engine::Sprite(UpgradeSpritePath(CellColor::Purple));
        m.yellowUpgrade = engine::Sprite(UpgradeSpritePath(CellColor::Yellow));
        m.greenUpgrade = engine::Sprite(UpgradeSpritePath(CellColor::Green));
        m.pinkUpgrade = engine::Sprite(UpgradeSpritePath(CellColor::Heart));
        m.bombParent = cells.Handle();
    });
    scene.manager = engine::WeakOf(&manager);

    // Spawners side by side across the top, centred on the well.
    engine::Object& spawners = e.CreateObject("Spawners", &board);
    // Half the total span left of the middle: six spawners 1.1 apart start at -2.75 and end at
    // 2.75. CheckBoardData tests the same span against the walls, so change both together.
    const float first = midX - L.SpawnerSpacing * float(L.SpawnerCount - 1) * 0.5f;
    for (int i = 0; i < L.SpawnerCount; ++i) {
        engine::Object& s = e.CreateObject("Spawner", &spawners);
        const engine::Vec2 at{first + L.SpawnerSpacing * float(i), L.SpawnerY};
        s.SetPosition(at);
        s.AddComponentWith<CellSpawner>([&](CellSpawner& c) { c.pool = cells.Handle(); });
        // The picture hangs just under the lid whatever SpawnerY is; only its x follows the
        // spawner.
        engine::Object& look = AddPicture(e, s, "Look", {at.x, L.Ceiling - 0.12f}, "board/spawner.svg",
                                          {0.8f, 0.32f}, sorting::kWalls + 1);
        (void)look;
        scene.spawners.push_back(s.Handle());
    }

    // The cover over the well outside the player's phases.
    engine::Object& cover = AddPicture(e, board, "Cover", {midX, midY}, "board/cover.svg",
                                       {width + 0.1f, height + 0.1f}, sorting::kCover);
    // The cover starts hidden. Its control sits on a separate object, so switching the cover off
    // does not switch off the component that has to show it again.
    cover.SetActive(false);
    scene.cover = cover.Handle();
    engine::Object& coverControl = e.CreateObject("HideCellPanel", &board);
    coverControl.AddComponentWith<HideCellPanel>([&](HideCellPanel& h) { h.Obj = cover.Handle(); });
    return scene;
}

void LinkBoardToBattle(const BoardScene& board, BattleCore& core) {
    // The callback captures the weak handle by value, so it may outlive both the BoardScene and
    // the manager. Once the manager is gone the board counts as idle.
    engine::Weak<CellManager> manager = board.manager;
    if (TurnManager* turns = core.turns.Get()) {
        turns->Links.BoardIdle = [manager] {
            const CellManager* m = manager.Get();
            return !m || m->CurState() == CellManager::State::Idle;
        };
    }
    if (BattleModel* model = core.model.Get()) {
        // The engine is captured as a plain pointer, so the callback must not be called after the
        // engine is destroyed.
        engine::Engine* e = &model->GetEngine();
        model->Links.RestoreAutomaticPhysics = [e] {
            if (engine::Physics* p = engine::PhysicsOf(*e))
                p->SetSimulationMode(engine::SimulationMode::Automatic);
        };
        model->Links.UpgradeLiveCells = [](CellColor color) {
            // Walks the shared container of cells directly, so Upgrade must not add or remove
            // entries while the loop runs.
            for (Cell* c : Cell::CellContainer)
                if (c->color == color) c->Upgrade();
        };
    }
}

void RegisterBoardScene(engine::Engine& engine, const GameData& gameData, const BoardData& boardData) {
    // The body runs when the scene is built, not at registration, and reads both data objects by
    // reference at that time.
    engine.RegisterScene(kBoardSceneName, [&gameData, &boardData](engine::Engine& e) {
        AddBoardModules(e);
        engine::Object& root = e.CreateObject("BoardScene");
        AddBoardCamera(e, root, boardData);
        BattleCore core = AddBattleCore(e, root, gameData);
        BoardScene board = BuildBoard(e, root, boardData, CellPrefabsOf(gameData));
        // Needs both results: the callbacks are stored in the core's turn manager and model and
        // answer from the board just built.
        LinkBoardToBattle(board, core);
        root.AddComponent<StandInAttack>();

        // Where the battle display would be: a mark for the trails to fly to and a status line.
        const engine::Vec2 target{boardData.Layout.TrailTargetX, boardData.Layout.TrailTargetY};
        // Placed from the layout values, not tied to the TrailTarget object, so moving that object
        // leaves the mark where it is.
        engine::Object& mark =
            AddPicture(e, root, "TargetMark", target, "board/ring.svg", {0.9f, 0.9f}, sorting::kTrails - 1);
        mark.GetComponent<engine::SpriteRenderer>()->Color = {1.0f, 0.9f, 0.6f, 0.7f};
        engine::Object& status = e.CreateObject("Status", &root);
        // One unit below the top edge of the view: y = 7 with the default camera.
        status.SetPosition({0.0f, boardData.Layout.CameraHalfHeight - 1.0f});
        status.AddComponentWith<engine::TextRenderer>([](engine::TextRenderer& t) {
            t.FontSize = 0.36f;
            t.Color = {0.85f, 0.85f, 1.0f, 1.0f};
        });
        status.AddComponent<BoardStatusLabel>();
    });
}

}  // namespace game
