/*
 * Builds the lobby: a camera, a title, a settings button, a paged list of stages and a quit
 * question on its own canvas. RegisterLobbyScene stores a builder under the lobby's scene name,
 * and that builder runs BuildLobbyScene, which puts the LobbySceneRefs component on the root first
 * so that the helpers can fill in its weak handles. Other code reaches those handles through
 * LobbySceneRefs::Find. The game data is kept by reference and pointer throughout, so it must
 * outlive both the registration and the scene.
 */
#include "game/scenes/lobby_scene.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "game/battle/battle_model.h"
#include "game/common/game_data.h"
#include "game/lobby/lobby_item_view.h"
#include "game/lobby/lobby_quit_prompt.h"
#include "game/lobby/ui_outgame_stage_list.h"
#include "game/sound/sound_effects.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "lib/engine/orthographic_camera_scaler.h"
#include "lib/ui/scroll_view_page.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
namespace kit = Nadir::Lib::UI::Common::Kit;

// The list's window, on the reference screen; one page fills it.
constexpr engine::Rect kLobbyListArea{0, 200, 1080, 1500};
constexpr float kLobbyPageGlide = 12.0f;

void AddLobbyCamera(engine::Engine& e, Object& root) {
    Object& o = e.CreateObject("Main Camera", &root);
    o.AddComponentWith<engine::Camera>([](engine::Camera& c) { c.BackgroundColor = Color::Hex(0x121126); });
    o.AddComponent<TesselLib::Engine::OrthographicCameraScaler>().Reset();
}

// The scroll view, the pager and the list all live on the viewport's object. They are made in this
// order because the pager needs the scroll view and both buttons, and the list needs the pager.
UIOutgameStageList& AddStageList(Object& canvas, const GameData& data, LobbySceneRefs& refs) {
    // The viewport catches the drags; the pages let them through except on their buttons.
    engine::ui::RectTransform& viewport =
        kit::AddViewport(canvas, "StageListView", kit::Anchor::Middle, kLobbyListArea);
    Object& view = viewport.GetObject();
    engine::ui::RectTransform& content = engine::ui::CreateUiObject(view, "Content");
    auto& scroll = view.AddComponentWith<engine::ui::ScrollView>([&](engine::ui::ScrollView& s) {
        s.content = engine::WeakOf(&content);
        s.horizontal = false;
        s.vertical = true;
    });

    // The buttons are children of the canvas, not of the viewport, so they stay in place while the
    // pages move. The list's window ends at 200 + 1500 = 1700, which leaves 30 units before the
    // buttons at 1730.
    Object& prev =
        AddPressScale(kit::AddButton(canvas, "PrevStage", kit::Anchor::Middle, {60, 1730, 320, 150},
                                     hud::art::kButtonSecondary, "\xE2\x96\xB2 PREV", 48))
            .GetObject();
    Object& next =
        AddPressScale(kit::AddButton(canvas, "NextStage", kit::Anchor::Middle, {700, 1730, 320, 150},
                                     hud::art::kButtonSecondary, "NEXT \xE2\x96\xBC", 48))
            .GetObject();
    auto& pager = view.AddComponentWith<ScrollViewPage>([&](ScrollViewPage& p) {
        p.SetScrollRect(&scroll);
        p.SetMin(0.0f);
        // One page is exactly one item high. The list below takes its item size from the same
        // constant; if the two differed, pages would come to rest between stages.
        p.SetInterval(lobby::kStageItemSize.y);
        p.SetAxis(engine::ui::Axis::Vertical);
        p.SetVelCoeff(kLobbyPageGlide);
        p.SetButtons(&prev, &next);
    });
    // The clicks are subscribed here, apart from SetButtons: PREV moves up the list and NEXT moves
    // down.
    prev.GetComponent<engine::ui::Button>()->onClick.Subscribe(
        engine::BindWeak(&pager, &ScrollViewPage::OnClickUpButton));
    next.GetComponent<engine::ui::Button>()->onClick.Subscribe(
        engine::BindWeak(&pager, &ScrollViewPage::OnClickDownButton));

    auto& list = view.AddComponentWith<UIOutgameStageList>([&](UIOutgameStageList& l) {
        l.SetRects(&content, &viewport);
        // No prefab object is given, only the name of a template, so RegisterLobbyTemplates has to
        // run before the list is built.
        l.SetPrefab(nullptr, lobby::kStageItemTemplate);
        l.SetThisRectTmIsHolder(true);
        l.SetItemSize(lobby::kStageItemSize);
        // A pointer into the caller's GameData, not a copy.
        l.StageTable = &data.StageTable;
        l.ScrollViewPage = engine::WeakOf(&pager);
    });
    refs.StageList = engine::WeakOf(&list);
    return list;
}

// The prompt component sits on the scene's root and only holds a handle to the panel, so it stays
// active when the panel is switched off.
void AddQuitPrompt(engine::Engine& e, Object& root, LobbySceneRefs& refs) {
    Object& canvas = engine::ui::CreateCanvas(e, "PromptCanvas", kLobbyPromptCanvasOrder).GetObject();
    Object& panel = kit::AddFill(canvas, "QuitPanel").GetObject();
    kit::AddDim(panel, "Dim",
                Color(0.02f, 0.03f, 0.08f, 0.78f));  // nothing behind the question takes a touch
    Object& card =
        kit::AddImage(panel, "Card", kit::Anchor::Middle, {140, 700, 800, 520}, hud::art::kPanelCard)
            .GetObject();
    kit::AddLabel(card, "Question", kit::Anchor::Inside, {0, 70, 800, 120}, "Quit the game?", 72);
    // Places are measured inside the 800-wide card: YES spans 70 to 370 and NO 430 to 730, which
    // leaves 70 at each side and 60 between them.
    auto& yes = AddPressScale(kit::AddButton(card, "Yes", kit::Anchor::Inside, {70, 300, 300, 150},
                                             hud::art::kButtonSecondary, "YES", 56));
    auto& no = AddPressScale(kit::AddButton(card, "No", kit::Anchor::Inside, {430, 300, 300, 150},
                                            hud::art::kButtonPrimary, "NO", 56));
    auto& prompt = root.AddComponentWith<LobbyQuitPrompt>([&](LobbyQuitPrompt& p) { p.panel = panel.Handle(); });
    yes.onClick.Subscribe(engine::BindWeak(&prompt, &LobbyQuitPrompt::QuitGame));
    no.onClick.Subscribe(engine::BindWeak(&prompt, &LobbyQuitPrompt::Dismiss));
    refs.QuitPrompt = engine::WeakOf(&prompt);
    refs.QuitYesButton = engine::WeakOf(&yes);
    refs.QuitNoButton = engine::WeakOf(&no);
}

}  // namespace

// Looks the root up by name; null when no such object exists or it carries no LobbySceneRefs.
LobbySceneRefs* LobbySceneRefs::Find(const engine::Engine& e) {
    const Object* root = e.FindObject(kRootName);
    return root ? root->GetComponent<LobbySceneRefs>() : nullptr;
}

LobbySceneRefs& BuildLobbyScene(engine::Engine& e, const GameData& data, const LobbyLinks& links) {
    // Also called by RegisterLobbyScene, and again each time the scene is built, so it must
    // tolerate repeated calls. Having it here lets BuildLobbyScene be used without registering the
    // scene.
    lobby::RegisterLobbyTemplates(e);
    Object& root = e.CreateObject(LobbySceneRefs::kRootName);
    auto& refs = root.AddComponent<LobbySceneRefs>();
    AddLobbyCamera(e, root);
    AddSoundEffects(e, &root);

    Object& canvas = engine::ui::CreateCanvas(e, "LobbyCanvas", kLobbyCanvasOrder).GetObject();
    kit::AddLabel(canvas, "Title", kit::Anchor::Top, {60, 50, 700, 120}, "STAGES", 84, Color::Hex(0xFFD34D),
                  engine::ui::TextAlign::MiddleLeft);
    auto& settings = AddPressScale(kit::AddButton(canvas, "Settings", kit::Anchor::Top, {760, 50, 280, 120},
                                                  hud::art::kButtonSecondary, "Settings", 44));
    // With no handler to open the settings the button is hidden, not left out, so
    // refs.SettingsButton is set either way and does not tell whether the button is shown.
    if (links.OpenSettings) {
        settings.onClick.Subscribe(links.OpenSettings);
    } else {
        settings.GetObject().SetActive(false);
    }
    refs.SettingsButton = engine::WeakOf(&settings);

    // The question is built before the list: a first run leaves the lobby while the list is made.
    AddQuitPrompt(e, root, refs);
    AddStageList(canvas, data, refs);
    return refs;
}

void RegisterLobbyScene(engine::Engine& e, const GameData& data, LobbyLinks links) {
    lobby::RegisterLobbyTemplates(e);
    // The links are moved into the builder, which keeps its own copy for every later load, while
    // the data is captured by reference.
    e.RegisterScene(BattleModel::kLobbyScene,
                    [&data, links = std::move(links)](engine::Engine& en) { BuildLobbyScene(en, data, links); });
}

}  // namespace game
