/*
 * Builds the stage banner with its clip and connects it to the turn cycle through two callbacks,
 * one that starts it and one that tells whether it is still playing. The clip addresses its
 * targets by path, so the label's object name and the track name have to agree.
 */
#include "game/ui/stage_start_notice_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/turn_manager.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

// The banner pops in, holds, and fades out over the authored length; the first player phase waits
// for exactly that long.
std::shared_ptr<engine::AnimClip> StageBannerClip(float length) {
    auto clip = std::make_shared<engine::AnimClip>();
    clip->Name = kStageBannerClip;
    clip->Length = length;
    // Each part takes at most a quarter of the length, so the pop has ended before the fade
    // begins. A length of 2 gives a pop of 0.25 and a fade from 1.6 to 2; a length of 0.8 gives
    // 0.2 for both.
    const float pop = std::min(0.25f, length / 4), fade = std::min(0.4f, length / 4);
    clip->AddTrack("", engine::AnimProperty::ScaleX, engine::AnimationCurve::EaseInOut(0, 0.6f, pop, 1));
    clip->AddTrack("", engine::AnimProperty::ScaleY, engine::AnimationCurve::EaseInOut(0, 0.6f, pop, 1));
    clip->AddTrack("Text", engine::AnimProperty::ColorA,
                   engine::AnimationCurve({{0, 1}, {length - fade, 1}, {length, 0}}));
    return clip;
}

}  // namespace

engine::Weak<StageStartNoticeUI> AddStageBanner(engine::Engine& e, engine::Object& parent, float length,
                                                TurnManager* turns) {
    engine::Object& banner = e.CreateObject("StageStartNotice", &parent);
    banner.SetActive(false);
    engine::ui::RectTransform::Require(banner).sizeDelta = {1080, 240};
    auto& player = banner.AddComponent<engine::ClipPlayer>();
    player.AddClip(StageBannerClip(length));
    engine::ui::Label& label =
        engine::ui::CreateUiObject(banner, "Text").GetObject().AddComponent<engine::ui::Label>();
    label.fontSize = 96;
    engine::Weak<StageStartNoticeUI> notice =
        engine::WeakOf(&banner.AddComponentWith<StageStartNoticeUI>([&](StageStartNoticeUI& b) {
            b.anim = engine::WeakOf(&player);
            b.stageText = engine::WeakOf(&label);
        }));
    if (turns) {
        // The callbacks hold a weak handle, so they may outlive the banner: once it is gone,
        // starting does nothing and playing reads false, which keeps the turn cycle from waiting
        // on it.
        turns->Links.StartStageBanner = [notice] {
            if (StageStartNoticeUI* b = notice.Get()) b->StartAnim();
        };
        turns->Links.StageBannerPlaying = [notice] {
            const StageStartNoticeUI* b = notice.Get();
            return b && b->IsAnimPlaying();
        };
    }
    return notice;
}

void StageStartNoticeUI::StartAnim() {
    // The banner was built inactive, so it is shown before its clip is started.
    GetObject().SetActive(true);
    if (engine::ui::Label* label = stageText.Get())
        label->text = fmt::format("STAGE {0}", StageDataHolder::StageIdx + 1);
    if (engine::ClipPlayer* player = anim.Get()) player->Play();
}

bool StageStartNoticeUI::IsAnimPlaying() const {
    const engine::ClipPlayer* player = anim.Get();
    return player && player->IsPlaying();
}

}  // namespace game
