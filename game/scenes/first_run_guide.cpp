#include "game/scenes/first_run_guide.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/common/stage_data.h"
#include "game/scenes/battle_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/ui/attack_count_sum_ui.h"
#include "game/ui/basic_attack_count_ui.h"
#include "game/ui/ui_hold_interaction.h"
#include "game/ui/ui_space.h"
#include "game/widgets/hud_art.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace guidekit = Nadir::Lib::UI::Common::Kit;

namespace {

// The hand's picture is 96 x 120 with its fingertip at (26, 6) from the top-left corner: the pivot
// sits there, so placing the hand places the fingertip.
constexpr engine::Vec2 kGuideHandSize{96, 120};
constexpr engine::Vec2 kGuideHandTip{26.0f / 96.0f, 1.0f - 6.0f / 120.0f};
// How far the hand bobs while it points at a HUD piece, in layout units, and how fast.
constexpr float kGuideHandBob = 10.0f, kGuideHandBobSpeed = 6.0f;

bool GuideBoardTakesTouches(Turn turn, const CellManager* board) {
    return (turn == Turn::Player || turn == Turn::Fever) && board && board->CurState() == CellManager::State::Idle;
}

}  // namespace

const char* FirstRunGuide::TextOf(Step s) {
    switch (s) {
    case Step::Chain: return kChainText;
    case Step::Shots: return kShotsText;
    case Step::PawCounter: return kPawCounterText;
    case Step::Bomb: return kBombText;
    case Step::Slots: return kSlotsText;
    case Step::Fever: return kFeverText;
    case Step::Done: return "";
    }
    return "";
}

const std::string& FirstRunGuide::HintText() const {
    static const std::string none;
    const engine::Object* hint = Hint.Get();
    const auto* label = hint ? hint->GetComponent<engine::ui::Label>() : nullptr;
    return label ? label->text : none;
}

Cell* FirstRunGuide::HandPathCell(size_t i) const {
    return i < pathLength ? path[i].Get() : nullptr;
}

void FirstRunGuide::Show() {
    if (engine::Object* hint = Hint.Get()) hint->GetComponent<engine::ui::Label>()->text = TextOf(step);
    ShowHint(step != Step::Done);
    HideHand();
}

void FirstRunGuide::ShowHint(bool shown) {
    for (const engine::Weak<engine::Object>* part : {&Hint, &Band})
        if (engine::Object* o = part->Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void FirstRunGuide::HideHand() {
    if (engine::Object* hand = Hand.Get(); hand && hand->ActiveSelf()) hand->SetActive(false);
    pathLength = 0;
}

void FirstRunGuide::Did(Step done) {
    if (done != step || step == Step::Done) return;
    step = Step(int(step) + 1);
    // A stage without a fever gauge has no button to teach: the guide ends with the slots.
    const StageData* stage = StageDataHolder::StageData;
    if (step == Step::Fever && stage && stage->NoFeverGauge) step = Step::Done;
    attackSeen = false;
    handClock = 0.0f;
    Show();
    if (step == Step::Done && Settings) Settings->MarkFirstRunGuideSeen();
}

engine::Object* FirstRunGuide::HoldableSlot() const {
    for (const engine::Weak<engine::Object>& slot : Slots)
        if (engine::Object* o = slot.Get(); o && o->ActiveInHierarchy()) return o;
    return nullptr;
}

void FirstRunGuide::PointAt(const engine::Object& target, const engine::Object* also) {
    engine::Object* hand = Hand.Get();
    const auto* rect = target.GetComponent<engine::ui::RectTransform>();
    if (!hand || !rect) return;
    if (!hand->ActiveSelf()) hand->SetActive(true);
    engine::Rect r = rect->WorldRect();
    if (const auto* second = also ? also->GetComponent<engine::ui::RectTransform>() : nullptr)
        if (const engine::Rect b = second->WorldRect(); b.y < r.y) r = b;
    const auto* handRect = hand->GetComponent<engine::ui::RectTransform>();
    const float unit = handRect->Placement().scale.y;
    handClock += GetEngine().GetTime().deltaTime;
    const float bob = kGuideHandBob * unit * 0.5f * (1.0f - std::cos(handClock * kGuideHandBobSpeed));
    // UI world points have y up: the bottom edge is r.y, and the bob takes the hand further down.
    hand->GetComponent<engine::ui::RectTransform>()->SetWorldPosition({r.x + r.w * 0.5f, r.y - bob});
}

bool FirstRunGuide::HandPathIntact() const {
    for (size_t i = 0; i < pathLength; ++i) {
        const Cell* c = path[i].Get();
        if (!c || !c->Exists()) return false;
    }
    return pathLength > 0;
}

// The longest chain of the board by the board's own rule, and in it the line of linked cells from its
// root to its deepest cell: each step of the slide goes from a cell to one it links with.
bool FirstRunGuide::FindHandPath() {
    pathLength = 0;
    const CellManager* board = CellManager::Instance();
    if (!board) return false;
    const std::vector<Cell*>& cells = Cell::CellContainer;
    size_t bestSize = 1;
    for (CellColor color : kAllCellColors) {
        searchCells.clear();
        searchPoints.clear();
        for (Cell* c : cells) {
            if (c->type != CellType::normal || c->color != color || !c->Exists()) continue;
            searchCells.push_back(c);
            searchPoints.push_back(c->Position());
        }
        searchDone.assign(searchCells.size(), 0);
        for (size_t r = 0; r < searchCells.size(); ++r) {
            if (searchDone[r]) continue;
            SearchChain(searchPoints, int(r), board->cellDistance, searchChain, searchScratch);
            for (const ChainNode& n : searchChain) searchDone[size_t(n.index)] = 1;
            if (searchChain.size() <= bestSize) continue;
            bestSize = searchChain.size();
            // The deepest cell, then back along the parents to the root; the slide starts at the root.
            size_t deepest = 0;
            for (size_t i = 1; i < searchChain.size(); ++i)
                if (searchChain[i].depth > searchChain[deepest].depth) deepest = i;
            const size_t length = std::min(size_t(searchChain[deepest].depth) + 1, kMaxHandPath);
            int at = int(deepest);
            // Walking up from the deepest cell gives the line backwards; only its first cells are kept.
            for (int d = searchChain[deepest].depth; d >= 0 && at >= 0; --d) {
                if (size_t(d) < length) path[size_t(d)] = engine::WeakOf(searchCells[size_t(searchChain[size_t(at)].index)]);
                const int parent = searchChain[size_t(at)].parent;
                at = -1;
                for (size_t i = 0; i < searchChain.size() && parent >= 0; ++i)
                    if (searchChain[i].index == parent) at = int(i);
            }
            pathLength = length;
        }
    }
    return pathLength > 1;
}

void FirstRunGuide::SlideHand(float dt) {
    engine::Object* hand = Hand.Get();
    if (!hand) return;
    if (!HandPathIntact() && !FindHandPath()) {
        HideHand();
        return;
    }
    const float steps = float(pathLength - 1);
    const float cycle = 2.0f * kHandRestSeconds + steps * kHandStepSeconds;
    handClock += dt;
    if (handClock >= cycle) {
        // Each slide follows the board as it is now: cells fall and chains change between slides.
        handClock = std::fmod(handClock, cycle);
        if (!FindHandPath()) {
            HideHand();
            return;
        }
    }
    const float along = std::clamp((handClock - kHandRestSeconds) / kHandStepSeconds, 0.0f, float(pathLength - 1));
    const size_t from = std::min(size_t(along), pathLength - 1), to = std::min(from + 1, pathLength - 1);
    const engine::Vec2 a = path[from].Get()->Position(), b = path[to].Get()->Position();
    const float t = along - float(from);
    const engine::Vec2 world{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    if (!hand->ActiveSelf()) hand->SetActive(true);
    hand->GetComponent<engine::ui::RectTransform>()->SetWorldPosition(WorldToUiPoint(GetEngine(), world));
}

void FirstRunGuide::Update() {
    const TurnManager* turns = TurnManager::Instance();
    const Turn turn = turns ? turns->CurrentTurn() : Turn::Enemy;
    const CellManager* board = CellManager::Instance();
    const float dt = GetEngine().GetTime().deltaTime;
    // Once the battle is won or lost the result panel is all there is to read; an unfinished guide
    // comes again with the next run of the stage.
    if (const BattleModel* model = BattleModel::Instance();
        model && model->Result() != BattleModel::ResultState::Playing) {
        ShowHint(false);
        HideHand();
        return;
    }
    // The band lies over the battle area: while the monsters walk and strike it makes way for them.
    const bool monstersTurn = turn == Turn::Enemy;
    switch (step) {
    case Step::Chain:
        // Touching a paw is the move; the chain it selects is held under the finger.
        if (board && board->SelectedCell()) {
            Did(Step::Chain);
            return;
        }
        ShowHint(!monstersTurn);
        if (GuideBoardTakesTouches(turn, board))
            SlideHand(dt);
        else
            HideHand();
        return;
    case Step::Shots:
        // Letting go breaks the chain (the board's link calls Did).
        ShowHint(!monstersTurn);
        return;
    case Step::PawCounter:
        // The paws counted become shots when the attack starts; once it has run its course and the
        // monsters' turn comes, the hint has been seen at work.
        if (turn == Turn::PlayerAttack) attackSeen = true;
        if (attackSeen && monstersTurn) {
            Did(Step::PawCounter);
            return;
        }
        ShowHint(attackSeen);
        if (engine::Object* counter = PawCounter.Get(); attackSeen && counter)
            PointAt(*counter, PawPill.Get());
        else
            HideHand();
        return;
    case Step::Bomb: {
        // Points at a bomb when the board has one and takes touches (the board's link calls Did).
        ShowHint(!monstersTurn);
        const Cell* bomb = nullptr;
        if (GuideBoardTakesTouches(turn, board))
            for (const Cell* c : Cell::CellContainer)
                if (c->type == CellType::bomb && c->Exists()) {
                    bomb = c;
                    break;
                }
        if (engine::Object* hand = Hand.Get(); hand && bomb) {
            if (!hand->ActiveSelf()) hand->SetActive(true);
            hand->GetComponent<engine::ui::RectTransform>()->SetWorldPosition(
                WorldToUiPoint(GetEngine(), bomb->Position()));
        } else {
            HideHand();
        }
        return;
    }
    case Step::Slots: {
        for (const engine::Weak<engine::Object>& slot : Slots) {
            const engine::Object* o = slot.Get();
            const auto* hold = o ? o->GetComponent<UIHoldInteraction>() : nullptr;
            if (hold && hold->IsHolding() && hold->Timer() > hold->holdTime) {
                Did(Step::Slots);
                return;
            }
        }
        engine::Object* slot = monstersTurn ? nullptr : HoldableSlot();
        ShowHint(slot != nullptr);
        if (slot)
            PointAt(*slot);
        else
            HideHand();
        return;
    }
    case Step::Fever: {
        if (turn == Turn::Fever) {
            Did(Step::Fever);
            return;
        }
        const BattleModel* model = BattleModel::Instance();
        const bool full = model && model->FeverGaugeCur >= model->FeverGaugeMax;
        const engine::Object* button = FeverButton.Get();
        const bool shown = full && turn == Turn::Player && button && button->ActiveInHierarchy();
        ShowHint(shown);
        if (shown)
            PointAt(*button);
        else
            HideHand();
        return;
    }
    case Step::Done: return;
    }
}

FirstRunGuide* FirstRunGuide::AddTo(engine::Engine& e, engine::Object& canvas, const BattleScene& scene,
                                    GameSettings& settings) {
    if (StageDataHolder::StageIdx != 0 || settings.FirstRunGuideSeen()) return nullptr;
    CellManager* board = scene.board.manager.Get();
    BattleModel* model = scene.core.model.Get();
    if (!board || !model) throw std::runtime_error("the first-run guide needs the board and the battle");
    const AttackCountSumUI* pawCounter = scene.hud.attackSum.Get();
    const BasicAttackCountUI* pawPill = scene.hud.basicAttack.Get();
    const engine::ui::Button* feverButton = scene.hud.feverButton.Get();
    if (!pawCounter || !pawPill || !feverButton)
        throw std::runtime_error("the first-run guide needs the HUD's paw count and fever button");

    // Above the board, below the HUD's top band; it takes no touches, so play goes on under it.
    engine::Object& root = guidekit::AddFill(canvas, "FirstRunGuide").GetObject();
    // A dark band keeps the hint readable over the sky and the chatter; it takes no touches either.
    // It sits in the middle of the battle area, above the floor where monsters strike from and the
    // hero, and below where they arrive.
    auto& band = guidekit::AddImage(root, "Band", guidekit::Anchor::Middle, {40, 450, 1000, 160}, "",
                                    engine::Color(0.02f, 0.03f, 0.08f, 0.7f));
    band.raycastTarget = false;
    auto& label = guidekit::AddLabel(root, "Hint", guidekit::Anchor::Middle, {90, 470, 900, 120}, kChainText, 52,
                                     engine::Color::White(), engine::ui::TextAlign::MiddleCenter,
                                     guidekit::TextFit::Wrap);
    auto& hand = guidekit::AddImage(root, "Hand", guidekit::Anchor::Middle,
                                    {0, 0, kGuideHandSize.x, kGuideHandSize.y}, hud::art::kHandPointer);
    // The finger over a cell must leave the cell its touch.
    hand.raycastTarget = false;
    guidekit::Repivot(*hand.GetObject().GetComponent<engine::ui::RectTransform>(), kGuideHandTip);
    hand.GetObject().SetActive(false);

    auto& guide = root.AddComponentWith<FirstRunGuide>([&](FirstRunGuide& g) {
        g.Settings = &settings;
        g.Hint = label.GetObject().Handle();
        g.Band = band.GetObject().Handle();
        g.Hand = hand.GetObject().Handle();
        g.PawCounter = pawCounter->GetObject().Handle();
        g.PawPill = pawPill->GetObject().Handle();
        g.FeverButton = feverButton->GetObject().Handle();
        for (size_t i = 0; i < g.Slots.size(); ++i) g.Slots[i] = scene.hud.energyWidgets[i];
    });
    guide.Show();

    // Each hook keeps the listener it replaces, so the character and chatter still react.
    engine::Weak<FirstRunGuide> weak = engine::WeakOf(&guide);
    auto notify = [weak](Step s) {
        if (FirstRunGuide* g = weak.Get()) g->Did(s);
    };
    board->Links.CellBreak = [before = board->Links.CellBreak, notify](int count) {
        if (before) before(count);
        notify(Step::Shots);
    };
    board->Links.BombExplode = [before = board->Links.BombExplode, notify](int count) {
        if (before) before(count);
        notify(Step::Bomb);
    };
    (void)e;
    return &guide;
}

}  // namespace game
