/*
 * Builds a lobby page and its click sound in code and registers both builders as engine templates.
 * BuildStageItem lays out one card with starting texts, wraps the changing pieces in on/off
 * widgets and hands them to a UIOutgameStageItem, whose Init later fills in a stage. A press on
 * the play button reaches that item's OnPlayButton, which instantiates the sound template by name.
 * RegisterLobbyTemplates has to run before a page is created, because the item's Awake throws when
 * the sound template is not registered.
 */
#include "game/lobby/lobby_item_view.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/lobby/ui_outgame_stage_item.h"
#include "game/lobby/ui_stage_color_level_item.h"
#include "game/sound/sound_effects.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "lib/ui/on_off_active_self.h"
#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_objects.h"
#include "lib/ui/ui_kit.h"

namespace game::lobby {

namespace {

using engine::Color;
using engine::Object;
namespace kit = Nadir::Lib::UI::Common::Kit;
using Nadir::Lib::UI::Common::OnOffActiveSelf;
using Nadir::Lib::UI::Common::OnOffColor;
using Nadir::Lib::UI::Common::OnOffObjects;

constexpr Color kLobbyGold = Color::Hex(0xFFD34D);
constexpr Color kLobbySoft = Color::Hex(0xB8C4E0);
constexpr Color kLobbyLocked = Color::Hex(0x8A93A8);
constexpr Color kLobbyLive = Color::Hex(0x7CE0A3);

// In the order blue, purple, yellow, green: BuildStageItem hands levels[0] to levels[3] to the
// item's colour views in this same order, so change both together.
constexpr const char* kLevelSymbols[] = {hud::art::kSymbolBlue, hud::art::kSymbolPurple, hud::art::kSymbolYellow,
                                         hud::art::kSymbolGreen};

// A badge of the state row: an icon that gives the state its shape, and its word.
Object& AddStateBadge(Object& parent, const char* name, const char* icon, const char* word, Color color) {
    // In the 700 x 110 badge the icon keeps 15 above and below, and the word's box ends at 130 +
    // 530 = 660, leaving 40 on the right as on the left.
    const kit::BadgeLook look{
        hud::art::kToast, {40, 15, 80, 80}, icon, {130, 0, 530, 110}, 60, color, "Icon", "Word"};
    // The state badges share this one rect on the card, so the on/off widgets decide which is
    // seen.
    return *kit::AddBadge(parent, name, kit::Anchor::Inside, {190, 895, 700, 110}, look, word).root;
}

// Builds slot i of the colour row; i must be 0 to 3, since it indexes kLevelSymbols unchecked.
UIStageColorLevelItem& AddColorLevel(Object& parent, int i) {
    // The slots stand 220 apart, at 120, 340, 560 and 780; the last ends at 780 + 180 = 960, the
    // card's right edge.
    Object& slot = kit::AddRect(parent, "Level" + std::to_string(i), kit::Anchor::Inside,
                                {120.0f + 220.0f * float(i), 1232, 180, 90})
                       .GetObject();
    auto& icon = kit::AddImage(slot, "Symbol", kit::Anchor::Inside, {0, 5, 80, 80}, kLevelSymbols[i]);
    // Tints the symbol instead of hiding it, so an unused colour stays visible as a dim grey
    // shape.
    auto& used = slot.AddComponentWith<OnOffColor>([&](OnOffColor& c) {
        c.SetGraphic(&icon);
        c.SetColorOn(Color::White());
        c.SetColorOff(Color(0.45f, 0.47f, 0.55f, 0.6f));
    });
    auto& level = kit::AddLabel(slot, "Level", kit::Anchor::Inside, {90, 0, 90, 90}, "0", 56);
    return slot.AddComponentWith<UIStageColorLevelItem>([&](UIStageColorLevelItem& l) {
        l.SetOnOffUsed(&used);
        l.SetTextLevel(&level);
    });
}

// Mark i of the best remaining hit points: an empty star, filled once reached, over its percentage.
OnOffActiveSelf& AddHpMark(Object& parent, int i) {
    const float x = 250.0f + 220.0f * float(i);
    Object& slot = kit::AddImage(parent, "HpMark" + std::to_string(i), kit::Anchor::Inside,
                                 {x, 1030, 110, 110}, hud::art::kStarEmpty)
                       .GetObject();
    // A child that covers the empty star exactly, so switching it off uncovers the empty one.
    Object& full =
        kit::AddImage(slot, "Full", kit::Anchor::Inside, {0, 0, 110, 110}, hud::art::kStarFull).GetObject();
    // The label is 180 wide and the star 110, so it starts (180 - 110) / 2 = 35 further left to
    // share the star's centre. Its number comes from the same thresholds that the item's Init
    // compares with, so text and mark stay in step.
    kit::AddLabel(parent, "HpMarkPercent" + std::to_string(i), kit::Anchor::Inside, {x - 35, 1148, 180, 44},
                  std::to_string(UIOutgameStageItem::kHpAchievePercents[size_t(i)]) + "%", 34, kLobbySoft);
    return full.AddComponent<OnOffActiveSelf>();
}

void BuildStageItem(Object& root) {
    engine::ui::RectTransform::Require(root).sizeDelta = kStageItemSize;
    // The card leaves 60 at each side and 10 above and below: 60 + 960 + 60 = 1080 and 10 + 1480 +
    // 10 = 1500.
    Object& card = kit::AddImage(root, "Card", kit::Anchor::Inside, {60, 10, 960, 1480}, hud::art::kPanelCard)
                       .GetObject();

    kit::AddLabel(card, "StageCaption", kit::Anchor::Inside, {60, 50, 300, 50}, "STAGE", 40, kLobbySoft,
                  engine::ui::TextAlign::MiddleLeft);
    auto& number = kit::AddLabel(card, "StageNumber", kit::Anchor::Inside, {60, 95, 360, 150}, "01", 130,
                                 kLobbyGold, engine::ui::TextAlign::MiddleLeft);
    kit::AddImage(card, "MonsterIcon", kit::Anchor::Inside, {560, 80, 100, 100}, hud::art::kMonster);
    auto& monsters = kit::AddLabel(card, "MonsterCount", kit::Anchor::Inside, {670, 80, 240, 100}, "0", 72,
                                   Color::White(), engine::ui::TextAlign::MiddleLeft);
    kit::AddLabel(card, "MonsterCaption", kit::Anchor::Inside, {560, 185, 350, 50}, "monsters", 36,
                  kLobbySoft, engine::ui::TextAlign::MiddleLeft);

    // The normal and the cleared picture share one rect; the item's Init gives both their sprites,
    // and isCleared below swaps one for the other.
    auto& content = kit::AddImage(card, "ImageContent", kit::Anchor::Inside, {80, 265, 800, 600}, "");
    content.preserveAspect = true;
    auto& clear = kit::AddImage(card, "ImageClear", kit::Anchor::Inside, {80, 265, 800, 600}, "");
    clear.preserveAspect = true;

    // Locked: the picture is covered and marked with a lock; the word says it too.
    Object& cover = kit::AddImage(card, "LockedCover", kit::Anchor::Inside, {80, 265, 800, 600}, "",
                                  Color(0.04f, 0.05f, 0.10f, 0.70f))
                        .GetObject();
    kit::AddImage(cover, "Lock", kit::Anchor::Inside, {300, 200, 200, 200}, hud::art::kLock);
    Object& locked = AddStateBadge(card, "StateLocked", hud::art::kLock, "LOCKED", kLobbyLocked);
    Object& live = AddStateBadge(card, "StateLive", hud::art::kPaw, "NEXT UP!", kLobbyLive);
    Object& cleared = AddStateBadge(card, "StateCleared", hud::art::kStarFull, "CLEARED", kLobbyGold);

    OnOffActiveSelf* marks[3];
    for (int i = 0; i < 3; ++i) marks[i] = &AddHpMark(card, i);
    UIStageColorLevelItem* levels[4];
    for (int i = 0; i < 4; ++i) levels[i] = &AddColorLevel(card, i);

    engine::ui::Button& play =
        AddPressScale(kit::AddButton(card, "PlayButton", kit::Anchor::Inside, {240, 1345, 480, 120},
                                     hud::art::kButtonPrimary, "PLAY", 60));
    // The bounce grows the button about its centre.
    // The stage item plays its own click (buttonSFX) as it starts the stage.
    play.GetObject().GetComponent<UIClickSound>()->SetEnabled(false);
    kit::Repivot(*play.GetObject().GetComponent<engine::ui::RectTransform>(), {0.5f, 0.5f});

    // One switch trades the button for the cover and the LOCKED badge. OnPlayButton relies on
    // this, as it does not check isPlayable itself.
    auto& playable = root.AddComponentWith<OnOffObjects>([&](OnOffObjects& o) {
        o.SetOnObjs({&play.GetObject()});
        o.SetOffObjs({&cover, &locked});
    });
    auto& isLive = root.AddComponentWith<OnOffObjects>([&](OnOffObjects& o) { o.SetOnObjs({&live}); });
    auto& isCleared = root.AddComponentWith<OnOffObjects>([&](OnOffObjects& o) {
        o.SetOnObjs({&clear.GetObject(), &cleared});
        o.SetOffObjs({&content.GetObject()});
    });

    // The item's Awake throws when a view is missing, so the views and the sound name are set in
    // this callback, while the component is being added.
    auto& item = root.AddComponentWith<UIOutgameStageItem>([&](UIOutgameStageItem& it) {
        UIOutgameStageItem::Views v;
        v.textStageNumber = &number;
        v.textMonsterCount = &monsters;
        v.imageContent = &content;
        v.imageClear = &clear;
        v.blueLevel = levels[0];
        v.purpleLevel = levels[1];
        v.yellowLevel = levels[2];
        v.greenLevel = levels[3];
        for (int i = 0; i < 3; ++i) v.onOffHpAchieve[size_t(i)] = marks[i];
        v.onOffPlayable = &playable;
        v.onOffLive = &isLive;
        v.onOffClear = &isCleared;
        v.PlayButton = &play.GetObject();
        it.SetViews(v);
        it.buttonSFX = kButtonClickSfxTemplate;
    });
    play.onClick.Subscribe(engine::BindWeak(&item, &UIOutgameStageItem::OnPlayButton));
}

void BuildClickSound(Object& root) {
    engine::Engine& e = root.GetEngine();
    if (engine::Audio* audio = e.GetModule<engine::Audio>()) {
        auto& source = root.AddComponent<engine::AudioSource>();
        source.SetClip(audio->LoadClip("button_click"));
        source.Play();
    }
    // Scheduled outside the audio check, so the object goes away even when the engine has no audio
    // module; the delay gives the clip time to be heard.
    e.Destroy(&root, 1.0f);
}

}  // namespace

void RegisterLobbyTemplates(engine::Engine& e) {
    if (!e.HasTemplate(kStageItemTemplate)) e.RegisterTemplate(kStageItemTemplate, BuildStageItem);
    if (!e.HasTemplate(kButtonClickSfxTemplate)) e.RegisterTemplate(kButtonClickSfxTemplate, BuildClickSound);
}

}  // namespace game::lobby
