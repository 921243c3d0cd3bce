/*
 * Drives the game as a player would, through scripted pointer input, and tallies what the board
 * does. Each update first refreshes the tallies and the links to the current scene's objects, then
 * does at most one thing: wait out a running gesture, answer an open perk choice, or think and
 * press a cell. The frame counter, the waited time and the release frame carry this from one
 * update to the next. With Acting off an update ends after the tally.
 */
#include "game/board/autoplay.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay_planner.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/fx_trail.h"
#include "game/perks/perk_autoplay.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

constexpr float kFrameRate = 60.0f;

}  // namespace

engine::Weak<Autoplay> StartAutoplay(engine::Engine& engine, int frames, AutoplaySkill skill) {
    engine::Object& o = engine.CreateObject("Autoplay");
    engine.DontDestroyOnLoad(&o);
    return engine::WeakOf(&o.AddComponentWith<Autoplay>([frames, skill](Autoplay& a) {
        a.FrameLimit = frames;
        a.UseSkill(skill, engine::random::Seed());
    }));
}

void Autoplay::UseSkill(AutoplaySkill s, uint64_t runSeed) {
    skill = s;
    policy = PolicyOf(s);
    dice = SkillDice::ForRun(runSeed);
    perkSlot = -1;
    // Touch() draws only the pause after its own press, so the first one is drawn here. Without it
    // thinkDrawn would still be 0 and the first touch would not wait at all.
    if (policy.thinkMaxSeconds > 0.0f) thinkDrawn = dice.Between(policy.thinkMinSeconds, policy.thinkMaxSeconds);
}

float Autoplay::NextThinkSeconds() const {
    return policy.thinkMaxSeconds > 0.0f ? thinkDrawn : ThinkSeconds;
}

std::optional<AutoplayPerkClick> Autoplay::PerkClick() {
    if (!policy.perksAtRandom) return ChooseAutoplayPerkClick();
    const int offered = OpenAutoplayPerkChoiceSize();
    if (offered <= 0) {
        // Forgets the slot while no choice is open, so the next choice gets a draw of its own.
        perkSlot = -1;
        return {};
    }
    // Drawn once for each choice, not each frame it stays open.
    if (perkSlot < 0 || perkSlot >= offered) perkSlot = dice.Below(offered);
    return AutoplayPerkClickOn(perkSlot);
}

TouchPlan Autoplay::PlanTouch(float linkDistance) {
    switch (policy.touch) {
        case SkillTouchRule::AnyCell:
            return PlanCarelessTouch(Cell::CellContainer, linkDistance, dice, touchWork);
        case SkillTouchRule::Human:
            return PlanCasualTouch(Cell::CellContainer, linkDistance, policy, dice, touchWork);
        case SkillTouchRule::Largest:
            break;
    }
    // The largest rule takes nothing from the dice.
    return PlanBestTouch(Cell::CellContainer, linkDistance);
}

AutoplaySummary Autoplay::Summary() const {
    BoardStats total = banked;
    const CellManager* m = manager.Get();
    // Either the live totals or the last ones read are added, never both. If the manager died
    // since the last Observe(), seen still holds its work, which is not in banked yet.
    total += m ? m->Stats() : seen;
    AutoplaySummary s;
    s.stage = StageDataHolder::StageIdx + 1;
    s.seed = engine::random::Seed();
    s.frames = frames;
    // Counted from the board, not from the gestures made, so that a replay watching the same touches
    // counts the same.
    s.touches = total.Releases;
    s.chains = total.Chains;
    s.cellsDestroyed = total.CellsDestroyed;
    s.bombsMade = total.BombsMade;
    s.bombsExploded = total.BombsExploded;
    s.countSent = total.CountSent;
    s.countDelivered = delivered;
    s.trailsInFlight = FxTrail::TrailRemainCount();
    return s;
}

void Autoplay::Observe() {
    CellManager* m = CellManager::Instance();
    if (!manager.Is(m)) {
        // A new scene: what the old board did is kept, the new one counts from its own start.
        banked += seen;
        // Cleared once banked, or the next change of manager would add the same totals again.
        seen = {};
        manager = engine::WeakOf(m);
    }
    if (m) seen = m->Stats();

    BattleModel* b = BattleModel::Instance();
    if (!model.Is(b)) {
        model = engine::WeakOf(b);
        // Subscribes only when the model changes, as doing so each frame would count every
        // delivery many times. The sum in delivered is not reset, so it spans scenes.
        countToken = b ? b->OnCount.Subscribe([this](int count) { delivered += count; }) : 0;
    }
}

void Autoplay::OnDestroy() {
    // The handler captures this, so it must not be called after the component is gone. The token
    // is meaningful only to the model that issued it.
    if (BattleModel* b = model.Get(); b && BattleModel::Instance() == b) b->OnCount.Unsubscribe(countToken);
}

bool Autoplay::CanTouch() const {
    const CellManager* m = manager.Get();
    const BattleModel* b = model.Get();
    const TurnManager* turns = TurnManager::Instance();
    if (!m || !turns) return false;
    if (b && b->Result() != BattleModel::ResultState::Playing) return false;
    if (BattleModel::BlockCounter() > 0) return false;
    if (b) {
        const engine::Object* onboard = b->feverOnboardPanel.Get();
        if (onboard && onboard->ActiveInHierarchy()) return false;
    }
    const Turn phase = turns->CurrentTurn();
    if (phase == Turn::Fever) return true;
    // The fever phase above asks for neither an idle board nor touches left, since chains there
    // drive the count below 0. The player phase needs both.
    return phase == Turn::Player && m->CurState() == CellManager::State::Idle && turns->TurnCount > 0;
}

bool Autoplay::Settled() const {
    // Squared once so that the loop needs no square root: 0.3 units per second gives a limit of
    // 0.09. A cell without a body counts as still, and so does an empty board.
    const float limit = SettleSpeed * SettleSpeed;
    for (const Cell* c : Cell::CellContainer)
        if (const engine::Rigidbody2D* body = c->Body(); body && body->Velocity().SqrLength() > limit)
            return false;
    return true;
}

void Autoplay::Update() {
    ++frames;
    Observe();
    if (!Acting) return;
    engine::Engine& e = GetEngine();
    engine::Input* input = e.GetModule<engine::Input>();
    if (!input) return;

    if (pressing) {
        // Both tests must pass before the next gesture. A press in frame 100 held for 12 frames
        // sets releaseFrame to 113, so pressing ends in frame 114 at the earliest, and waiting
        // starts in the frame after that.
        if (frames > releaseFrame && !input->ScriptPlaying()) {
            pressing = false;
            waited = 0.0f;
        }
        return;
    }
    // A perk choice stops the game until it is answered; it is answered like any button, by pointer.
    if (const auto click = PerkClick()) {
        // Unscaled time, because game time cannot be relied on to advance while the choice holds
        // the game.
        waited += e.GetTime().unscaledDeltaTime;
        if (waited >= ThinkSeconds && click->Ready)
            Click({click->ScreenRect.x + click->ScreenRect.w * 0.5f,
                   click->ScreenRect.y + click->ScreenRect.h * 0.5f});
        return;
    }
    // With a FrameLimit of 3600 and 180 quiet frames, frame 3420 is the last that can start a
    // touch. Resetting waited makes the pause begin anew when the board next takes touches.
    if (!CanTouch() || (FrameLimit > 0 && frames > FrameLimit - QuietFrames)) {
        waited = 0.0f;
        return;
    }
    waited += e.GetTime().unscaledDeltaTime;
    if (waited < NextThinkSeconds()) return;
    // The wait for stillness runs on the same clock as the pause, so MaxWaitSeconds includes the
    // thinking time.
    if (!Settled() && waited < MaxWaitSeconds) return;
    Touch();
}

void Autoplay::Click(engine::Vec2 screen) {
    engine::Input* input = GetEngine().GetModule<engine::Input>();
    if (!input) return;
    constexpr int kClickFrames = 3;
    engine::ScriptPointer pointer;
    pointer.Press(0, screen).Release(kClickFrames);
    input->Play(pointer.Script());
    pressing = true;
    releaseFrame = frames + kClickFrames + 1;
    ++perkPicks;
    // Dropped so that a further choice opening straight after this one is drawn afresh.
    perkSlot = -1;
}

void Autoplay::Touch() {
    engine::Engine& e = GetEngine();
    const CellManager* m = manager.Get();
    const engine::Camera* camera = engine::Camera::Main(e);
    engine::Input* input = e.GetModule<engine::Input>();
    if (!m || !camera || !input) return;
    const TouchPlan plan = PlanTouch(m->cellDistance);
    // This return and the one above leave waited as it is, so the next update can try again at
    // once.
    if (!plan.root) return;

    // Held until the last layer is drawn, and a little more, as a person watching the chain would.
    const float hold = float(plan.depth) * m->setDelay + HoldExtraSeconds;
    // The script counts in frames, so seconds are converted at a fixed 60 per second. A blast has
    // depth 0 and is held for the extra 0.2 s, which makes 12 frames. The minimum of 2 keeps press
    // and release apart even with no delay set.
    const int holdFrames = std::max(2, int(std::ceil(hold * kFrameRate)));
    engine::ScriptPointer pointer;
    pointer.Press(0, camera->WorldToScreenPoint(plan.root->Position()));
    pointer.Release(holdFrames);
    input->Play(pointer.Script());
    pressing = true;
    releaseFrame = frames + holdFrames + 1;
    ++touches;
    // Drawn once per touch and stored, since a draw at each query would move the target every
    // frame and use up dice.
    if (policy.thinkMaxSeconds > 0.0f) thinkDrawn = dice.Between(policy.thinkMinSeconds, policy.thinkMaxSeconds);
}

}  // namespace game
