#include "game/scenes/first_run_guide.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "game/battle/battle_model.h"
#include "game/board/cell_manager.h"
#include "game/scenes/battle_scene.h"
#include "game/stages/stage_data_holder.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace guidekit = Nadir::Lib::UI::Common::Kit;

const std::string& FirstRunGuide::HintText() const {
    static const std::string none;
    const engine::Object* hint = Hint.Get();
    const auto* label = hint ? hint->GetComponent<engine::ui::Label>() : nullptr;
    return label ? label->text : none;
}

void FirstRunGuide::Show() {
    engine::Object* hint = Hint.Get();
    if (!hint) return;
    auto* label = hint->GetComponent<engine::ui::Label>();
    switch (step) {
    case Step::Chain: label->text = kChainText; break;
    case Step::Shots: label->text = kShotsText; break;
    case Step::Bomb: label->text = kBombText; break;
    case Step::Done: label->text.clear(); break;
    }
    hint->SetActive(step != Step::Done);
}

void FirstRunGuide::Did(Step done) {
    if (done != step || step == Step::Done) return;
    step = Step(int(step) + 1);
    Show();
    if (step == Step::Done && Settings) Settings->MarkFirstRunGuideSeen();
}

FirstRunGuide* FirstRunGuide::AddTo(engine::Engine& e, engine::Object& canvas, const BattleScene& scene,
                                    GameSettings& settings) {
    if (StageDataHolder::StageIdx != 0 || settings.FirstRunGuideSeen()) return nullptr;
    CellManager* board = scene.board.manager.Get();
    BattleModel* model = scene.core.model.Get();
    if (!board || !model) throw std::runtime_error("the first-run guide needs the board and the battle");

    // Above the board, below the HUD's top band; it takes no touches, so play goes on under it.
    engine::Object& root = guidekit::AddFill(canvas, "FirstRunGuide").GetObject();
    // A dark band keeps the hint readable over the sky and the chatter; it takes no touches either.
    auto& band = guidekit::AddImage(root, "Band", guidekit::Anchor::Middle, {40, 680, 1000, 160}, "",
                                    engine::Color(0.02f, 0.03f, 0.08f, 0.7f));
    band.raycastTarget = false;
    auto& label = guidekit::AddLabel(root, "Hint", guidekit::Anchor::Middle, {90, 700, 900, 120}, kChainText, 52,
                                     engine::Color::White(), engine::ui::TextAlign::MiddleCenter,
                                     guidekit::TextFit::Wrap);
    auto& guide = root.AddComponentWith<FirstRunGuide>([&](FirstRunGuide& g) {
        g.Settings = &settings;
        g.Hint = label.GetObject().Handle();
    });
    guide.Show();

    // Each hook keeps the listener it replaces, so the character and chatter still react.
    engine::Weak<FirstRunGuide> weak = engine::WeakOf(&guide);
    auto notify = [weak](Step s) {
        if (FirstRunGuide* g = weak.Get()) g->Did(s);
    };
    board->Links.CellBreak = [before = board->Links.CellBreak, notify](int count) {
        if (before) before(count);
        notify(Step::Chain);
    };
    board->Links.BombExplode = [before = board->Links.BombExplode, notify](int count) {
        if (before) before(count);
        notify(Step::Bomb);
    };
    model->Links.PlayerAttacked = [before = model->Links.PlayerAttacked, notify] {
        if (before) before();
        notify(Step::Shots);
    };
    (void)e;
    return &guide;
}

}  // namespace game
