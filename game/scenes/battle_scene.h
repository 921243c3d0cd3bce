// The battle scene, "MainGameScene", in portrait: the battle area with its monsters in the upper part
// of the screen, the board of cells in the lower part, and the HUD over both. The authored data it
// reads is loaded and checked once at start and lives for the whole run; the templates of monsters,
// projectiles and effects are registered once per engine.
//
//   game::BattleSceneData data = game::LoadBattleSceneData(game::DefaultDataDirectory());
//   game::RegisterBattleScene(engine, data);
//   game::SelectStage(0, data.Game);
//   engine.LoadScene(game::BattleModel::kBattleScene);
#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/battle/battle_scene_core.h"
#include "game/board/board_data.h"
#include "game/board/board_scene.h"
#include "game/combat/bullet_templates.h"
#include "game/combat/combat_scene.h"
#include "game/combat/monster_template_data.h"
#include "game/common/game_data.h"
#include "game/perks/perk_panel_builder.h"
#include "game/presentation/chat_list_data.h"
#include "game/presentation/chat_scene.h"
#include "game/presentation/scenery_scene.h"
#include "game/scenes/hero_scene.h"
#include "game/ui/battle_hud_builder.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace game {

class GameMenu;

// Everything authored that the battle scene reads. Records point into one another, so it is moved,
// never copied.
struct BattleSceneData {
    GameData Game;
    MonsterData Monsters;
    BulletTemplateSet Bullets;
    BoardData Board;
    ChatLists Chat;
};

// Reads and checks every file the battle needs under dataDirectory: the game data, the monster data
// (which must agree with the stages), the projectile templates, the board and the chatter. Throws DataError naming
// the file, the place and what was expected.
BattleSceneData LoadBattleSceneData(const std::string& dataDirectory);

// Projectiles made so far by an engine, by template id. Filled as each copy is built.
using ProjectileCounts = std::map<std::string, int>;

// The pieces of one built battle scene.
struct BattleScene {
    engine::Weak<engine::Object> root;  // the core's root: every piece of the battle goes under it
    engine::Weak<engine::Camera> camera;
    BattleCore core;
    CombatArea combat;
    BoardScene board;
    PlayerAttacks attacks;
    BattleHud hud;
    PerkPanel perks;
    engine::Weak<GameMenu> menu;
    ChatScene chat;
    Scenery scenery;
    HeroPieces hero;
};

// What a player standing outside the scene (the built-in one) needs to find in it; on the root.
class BattleSceneRefs : public engine::Component {
  public:
    engine::Weak<engine::ui::Button> FeverButton;
    engine::Weak<UIResultButtons> WinButtons, LoseButtons;
};

// Canvas sort orders: the HUD, then the perk choice over it, then the stop panel over everything.
inline constexpr int kHudCanvasOrder = 0;
inline constexpr int kPerkCanvasOrder = 10;
inline constexpr int kMenuCanvasOrder = 20;

// Builds the battle scene while a scene is being built: the camera shows the battle area above y = 0
// and the board below it. The templates must be registered already (RegisterBattleTemplates), and
// the engine needs the board's modules (AddBoardModules; a host adds them all).
BattleScene BuildBattleScene(engine::Engine& engine, const BattleSceneData& data);

// Registers the templates of monsters, projectiles, explosions and effects. counts, when given, is
// told of every projectile copy built and must outlive the engine.
void RegisterBattleTemplates(engine::Engine& engine, const BattleSceneData& data,
                             ProjectileCounts* counts = nullptr);

// Registers the templates and the scene "MainGameScene". data (and counts) must outlive the engine.
void RegisterBattleScene(engine::Engine& engine, const BattleSceneData& data,
                         ProjectileCounts* counts = nullptr);

}  // namespace game
