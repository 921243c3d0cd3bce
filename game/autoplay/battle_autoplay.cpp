/*
 * Plays whole battles by feeding scripted taps to the input module, taking turns with the board's
 * Autoplay on the same object. Each Update follows the current BattleModel, waits out a tap still
 * under way, deals with the lobby and result screens if asked to, and last considers the fever
 * button. Summary joins the counters kept here with what the live model, waves and perks report.
 * StartBattleAutoplay adds the board's player first, because Awake looks it up on the object.
 */
#include "game/autoplay/battle_autoplay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/result_watch.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay.h"
#include "game/common/saturating.h"
#include "game/combat/stage_wave_generator.h"
#include "game/perks/perk_manager.h"
#include "game/lobby/ui_outgame_stage_list.h"
#include "game/perks/perk_autoplay.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/ui/ui_result_buttons.h"

namespace game {

namespace {

const char* ResultName(BattleModel::ResultState r) {
    switch (r) {
        case BattleModel::ResultState::Win:
            return "Win";
        case BattleModel::ResultState::Lose:
            return "Lose";
        case BattleModel::ResultState::Playing:
            break;
    }
    return "Playing";
}

// Experience gained in all: the cost of every level reached plus what counts toward the next.
int TotalExp(BattleModel& m) {
    // Summed in 64 bits and narrowed once at the end. At level 2 with costs 10 and 20 and 5 points
    // toward the next level, the total is 5 + 10 + 20 = 35. Levels beyond the end of the table add
    // nothing.
    ExpModel& exp = m.ExpModel();
    const std::vector<int>& table = m.GameConstants.ExpForLevel;
    int64_t total = exp.Exp();
    for (int i = 0; i < exp.Level() && i < int(table.size()); ++i) total += table[size_t(i)];
    return SaturatedInt(total);
}

// Climbs from the model's object through its parents to the first that carries the references.
// Null when there is no battle or no such ancestor.
const BattleSceneRefs* SceneRefs() {
    BattleModel* m = BattleModel::Instance();
    if (!m) return nullptr;
    for (engine::Object* o = &m->GetObject(); o; o = o->Parent())
        if (auto* refs = o->GetComponent<BattleSceneRefs>()) return refs;
    return nullptr;
}

engine::ui::Button* FeverButton() {
    const BattleSceneRefs* refs = SceneRefs();
    return refs ? refs->FeverButton.Get() : nullptr;
}

}  // namespace

// The watch goes on the same object, where Summary finds it by GetComponent. The projectile counts
// are held by pointer and copied only in Summary, so they must outlive the component.
engine::Weak<BattleAutoplay> StartBattleAutoplay(engine::Engine& engine, int frames,
                                                 const ProjectileCounts* projectiles, AutoplaySkill skill) {
    engine::Object& o = StartAutoplay(engine, frames, skill)->GetObject();
    StartResultWatch(engine, &o);
    return engine::WeakOf(
        &o.AddComponentWith<BattleAutoplay>([&](BattleAutoplay& a) { a.Projectiles = projectiles; }));
}

void BattleAutoplay::Awake() {
    board = engine::WeakOf(GetComponent<Autoplay>());
}

// Switches both players together. While acting is off, Update still counts frames and follows the
// battle, but makes no gesture.
void BattleAutoplay::SetActing(bool on) {
    acting = on;
    if (Autoplay* boardPlayer = board.Get()) boardPlayer->Acting = on;
}

// Runs when the current battle changes, with null when there is none. The old subscription is
// dropped first, since damageToken can hold only one. Each battle gets its own played entry;
// StageIdx 0 is written as stage 1.
void BattleAutoplay::Follow(BattleModel* m) {
    Unfollow();
    model = engine::WeakOf(m);
    if (!m) return;
    played.push_back({StageDataHolder::StageIdx + 1, m->Result(), m->playerCurHp()});
    // A strike announced in the previous battle must not swallow the first hit of this one.
    strikeNext = false;
    // A strike on the player raises the same damage event as a hit on a monster, right after the
    // model hears of the strike; the flag tells the two apart.
    engine::Weak<BattleAutoplay> self = engine::WeakOf(this);
    // The callback already in place is kept and still called, so the reaction to a strike that was
    // set up before goes on working.
    auto before = m->Links.PlayerAttacked;
    m->Links.PlayerAttacked = [self, before] {
        if (BattleAutoplay* a = self.Get()) a->strikeNext = true;
        if (before) before();
    };
    // This listener captures a plain this, so it has to be unsubscribed before the component goes;
    // OnDestroy does that through Unfollow. A strike of 10 followed by hits of 7 and 5 adds 12 to
    // damageDealt.
    damageToken = m->OnDamage.Subscribe([this](int damage, engine::Vec2) {
        if (strikeNext) {
            strikeNext = false;
            return;
        }
        damageDealt += damage;
    });
}

// Withdraws only the damage subscription. The PlayerAttacked wrapper stays on the model and relies
// on its weak handle once this component is gone.
void BattleAutoplay::Unfollow() {
    if (BattleModel* m = model.Get()) m->OnDamage.Unsubscribe(damageToken);
    model.Reset();
    damageToken = 0;
}

void BattleAutoplay::OnDestroy() {
    Unfollow();
}

// All conditions must hold in the same frame; Update asks again every frame and restarts the pause
// on a false answer.
bool BattleAutoplay::FeverWanted() const {
    const BattleModel* m = model.Get();
    const TurnManager* turns = TurnManager::Instance();
    if (!m || !turns || m->Result() != BattleModel::ResultState::Playing) return false;
    // The count is above 0 during the fever onboarding, for example; the press waits until it is
    // back at 0.
    if (BattleModel::BlockCounter() > 0) return false;
    // At the start of a player phase, while a touch is left, so the fever does not race the end of
    // the phase.
    if (turns->CurrentTurn() != Turn::Player || turns->TurnCount <= 0) return false;
    // Without the first test a maximum of 0 would make an empty gauge count as full.
    if (m->FeverGaugeMax <= 0 || m->FeverGaugeCur < m->FeverGaugeMax) return false;
    const Autoplay* boardPlayer = board.Get();
    // A skill that does not press on a full gauge still does so while the fever lesson's panel is
    // on show.
    if (boardPlayer && !boardPlayer->Policy().feverWhenFull) {
        const engine::Object* lesson = m->feverOnboardPanel.Get();
        if (!lesson || !lesson->ActiveInHierarchy()) return false;
    }
    const engine::ui::Button* button = FeverButton();
    return button && button->GetObject().ActiveInHierarchy() && button->Interactable();
}

// Taps the middle of the rectangle: x 100 with width 40 is pressed at x 120. Without an input
// module nothing is played and releaseFrame stays as it was.
void BattleAutoplay::Press(engine::Rect target) {
    engine::Input* input = GetEngine().GetModule<engine::Input>();
    if (!input) return;
    const engine::Vec2 centre{target.x + target.w * 0.5f, target.y + target.h * 0.5f};
    engine::ScriptPointer pointer;
    pointer.Press(0, centre).Release(1, centre);
    input->Play(pointer.Script());
    // A tap made in frame 100 keeps Update idle through frame 102, and longer if the script is
    // still playing.
    releaseFrame = frames + 2;
}

void BattleAutoplay::Update() {
    ++frames;
    BattleModel* m = BattleModel::Instance();
    if (!model.Is(m)) Follow(m);
    if (m && !played.empty()) {
        // Refreshed every frame, so the entry keeps the last state seen once the model is gone
        // with its scene.
        played.back().result = m->Result();
        played.back().hp = m->playerCurHp();
    }
    if (!acting) return;
    Autoplay* boardPlayer = board.Get();
    // The board's player counts only the frames it runs; its quiet end of the run stays on the
    // same frame when it is held back.
    if (boardPlayer && !boardPlayer->Enabled() && boardPlayer->FrameLimit > 0) --boardPlayer->FrameLimit;
    const engine::Input* input = GetEngine().GetModule<engine::Input>();
    if (!input) return;

    if (releaseFrame >= 0) {
        if (frames <= releaseFrame || input->ScriptPlaying()) return;
        releaseFrame = -1;
    }
    // A true answer means that a screen outside the fight has the player's attention, so the fever
    // part is passed over.
    if (ThroughLobby && WalkOn()) return;
    // The board's player gets its turn back here, in the first frame the fever is no longer
    // wanted, such as after a press that worked.
    if (!FeverWanted()) {
        waited = 0.0f;
        if (boardPlayer && !boardPlayer->Enabled()) boardPlayer->SetEnabled(true);
        return;
    }
    // The board's gesture under way is finished first; then the board's player waits for the press.
    if (boardPlayer && boardPlayer->Enabled()) {
        if (boardPlayer->Pressing()) return;
        boardPlayer->SetEnabled(false);
    }
    // Real time, so the pause passes at the same pace whatever the time scale.
    waited += GetEngine().GetTime().unscaledDeltaTime;
    const float skillPause = boardPlayer ? boardPlayer->Policy().feverPauseSeconds : 0.0f;
    // A policy pause above 0 replaces the default: a policy of 1.0 waits one second, a policy of 0
    // leaves the 0.3 of FeverPauseSeconds.
    if (waited < (skillPause > 0.0f ? skillPause : FeverPauseSeconds)) return;
    const engine::ui::Button* button = FeverButton();
    const auto* rect = button ? button->GetObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    Press(rect->ScreenRect());
    ++feverPresses;
    // If the press had no effect, the full pause runs again before the next try.
    waited = 0.0f;
}

// Adds up the time over successive calls and taps once ButtonPauseSeconds is reached. It returns
// true whether it tapped or not, so WalkOn can pass the answer straight on and keep the fever part
// out of the frame.
bool BattleAutoplay::PressAfterPause(const engine::Object& button) {
    buttonWaited += GetEngine().GetTime().unscaledDeltaTime;
    if (buttonWaited < ButtonPauseSeconds) return true;
    const auto* rect = button.GetComponent<engine::ui::RectTransform>();
    if (!rect) return true;
    Press(rect->ScreenRect());
    buttonWaited = 0.0f;
    return true;
}

// Handles the start scene, the lobby and a decided battle in that order. The answer is false only
// elsewhere, while no battle is followed or it is still being played. Setting buttonWaited to 0
// whenever a button is not ready makes the pause count from the moment it is.
bool BattleAutoplay::WalkOn() {
    engine::Engine& e = GetEngine();
    // The run is already ending; this keeps Quit from being asked for again.
    if (allCleared) return true;
    // What the first screen tells about the stored progress is read and put away, as a person would.
    if (e.SceneName() == kStartSceneName) {
        const engine::Object* ok = e.FindObject(kStoreNoticeOkName);
        if (!ok || !ok->ActiveInHierarchy()) {
            buttonWaited = 0.0f;
            return true;
        }
        return PressAfterPause(*ok);
    }
    if (e.SceneName() == BattleModel::kLobbyScene) {
        const LobbySceneRefs* refs = LobbySceneRefs::Find(e);
        const UIOutgameStageList* list = refs ? refs->StageList.Get() : nullptr;
        if (!list) return true;
        const std::vector<StageInfo>& entries = list->Entries();
        // The first live entry is the stage to play; a list without one, an empty list included,
        // ends the run.
        const auto live = std::find_if(entries.begin(), entries.end(), [](const StageInfo& i) { return i.isLive; });
        if (live == entries.end()) {
            allCleared = true;
            e.Quit();
            return true;
        }
        const UIOutgameStageItem* item = list->ShowingItem(live->stageIdx);
        const engine::Object* button = item ? item->PlayButtonObject() : nullptr;
        // The item must be showing and have stopped bouncing before the pause begins to count.
        if (!button || !button->ActiveInHierarchy() || item->Bouncing()) {
            buttonWaited = 0.0f;
            return true;
        }
        return PressAfterPause(*button);
    }
    const BattleModel* m = model.Get();
    if (!m || m->Result() == BattleModel::ResultState::Playing) {
        buttonWaited = 0.0f;
        return false;
    }
    // A level reached with the last kill is chosen first, by the board's player.
    const Autoplay* boardPlayer = board.Get();
    if ((boardPlayer && boardPlayer->Pressing()) || ChooseAutoplayPerkClick()) return true;
    const BattleSceneRefs* refs = SceneRefs();
    const bool won = m->Result() == BattleModel::ResultState::Win;
    const UIResultButtons* buttons = refs ? (won ? refs->WinButtons.Get() : refs->LoseButtons.Get()) : nullptr;
    const engine::ui::Button* button =
        buttons ? (won ? buttons->lobbyButton.Get() : buttons->replayButton.Get()) : nullptr;
    if (!button || !button->GetObject().ActiveInHierarchy() || !button->Interactable()) {
        buttonWaited = 0.0f;
        return true;
    }
    return PressAfterPause(button->GetObject());
}

// Can be taken at any moment, even mid-battle. Parts whose source is absent keep the defaults of
// BattleSummary.
BattleSummary BattleAutoplay::Summary() const {
    BattleSummary s;
    if (const Autoplay* boardPlayer = board.Get()) s.Board = boardPlayer->Summary();
    // The board's player is held back now and then; this one sees every frame.
    s.Board.frames = frames;
    if (Projectiles) s.projectiles = *Projectiles;
    s.damageDealt = damageDealt;
    if (const StageData* stage = StageDataHolder::StageData) s.totalMonsters = stage->TotalMonsterCount();
    // Index 2 counts as three waves started; the cap keeps an index past the last wave at the
    // number of waves.
    if (const StageWaveGenerator* waves = StageWaveGenerator::Instance())
        s.wavesStarted = std::min(waves->WaveIdx() + 1, int(waves->Waves().size()));
    if (BattleModel* m = model.Get()) {
        s.result = ResultName(m->Result());
        const ResultWatch* watch = GetComponent<ResultWatch>();
        // Left empty while the battle is undecided, which keeps the member out of the JSON.
        if (watch && m->Result() != BattleModel::ResultState::Playing) s.resultFrame = watch->ResultFrame();
        s.hp = m->playerCurHp();
        s.maxHp = m->playerMaxHp;
        s.kills = m->KillCount;
        s.exp = TotalExp(*m);
        s.level = m->ExpModel().Level();
        s.fevers = m->feverCount;
    }
    if (const PerkManager* perks = PerkManager::Instance())
        for (const PerkData* p : perks->Gained()) s.perks.push_back(p->Id);
    for (const Played& p : played) s.stages.push_back({p.stage, ResultName(p.result), p.hp});
    return s;
}

}  // namespace game
