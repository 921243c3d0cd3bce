/*
 * Keeps clips by name and hands the chosen one to playback_, which samples it into target_ and
 * fires its events. Playback shares ownership of its clip, so replacing an entry in clips_ does
 * not end a clip that is under way. LateUpdate moves playback on by the scaled or unscaled frame
 * time, as UpdateMode says.
 */
#include "engine/anim/clip_player.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void ClipPlayer::AddClip(std::shared_ptr<const AnimClip> clip) {
    if (!clip) {
        log::ErrorF("anim", "AddClip on {}: no clip", DescribeComponent(*this));
        return;
    }
    if (std::string problem = FindClipProblem(*clip); !problem.empty()) {
        log::ErrorF("anim", "AddClip on {}: {}", DescribeComponent(*this), problem);
        return;
    }
    // Must come before the moves below, which leave clip empty.
    if (DefaultClip.empty()) DefaultClip = clip->Name;
    for (auto& c : clips_)
        if (c->Name == clip->Name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

std::shared_ptr<const AnimClip> ClipPlayer::Shared(const std::string& name) const {
    for (const auto& c : clips_)
        if (c->Name == name) return c;
    return nullptr;
}

const AnimClip* ClipPlayer::FindClip(const std::string& name) const {
    // The temporary shared pointer dies here; the result stays valid while clips_ or playback
    // holds the clip.
    return Shared(name).get();
}

bool ClipPlayer::Play() {
    return Play(DefaultClip);
}

bool ClipPlayer::Play(const std::string& clipName) {
    std::shared_ptr<const AnimClip> clip = Shared(clipName);
    if (!clip) {
        log::ErrorF("anim", "Play: {} has no clip \"{}\"", DescribeComponent(*this), clipName);
        return false;
    }
    // Compares clips, not names: after AddClip has replaced the playing clip, Play with the same
    // name starts the new one.
    if (IsPlaying() && playback_.Clip() == clip.get()) return true;
    playback_.Play(std::move(clip));
    return true;
}

void ClipPlayer::Stop() {
    playback_.Stop();
}

bool ClipPlayer::IsPlaying(const std::string& clipName) const {
    return IsPlaying() && playback_.Clip() && playback_.Clip()->Name == clipName;
}

void ClipPlayer::OnEnable() {
    if (PlayAutomatically && !DefaultClip.empty()) Play();
}

void ClipPlayer::OnDisable() {
    // Nothing steps an inactive player, so one left "playing" would keep its waiters waiting forever.
    Stop();
}

void ClipPlayer::LateUpdate() {
    const Time& time = GetEngine().GetTime();
    Advance(UpdateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace engine
