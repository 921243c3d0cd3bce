#include "engine/anim/clip_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

void ClipPlayback::SetTarget(AnimationTarget* target) {
    if (binding_) binding_->Reset();
    target_ = target;
}

void ClipPlayback::Play(std::shared_ptr<const AnimClip> clip, float startTime) {
    ++starts_;
    if (!clip) {
        log::Error("anim", "ClipPlayback::Play: no clip");
        Stop();
        return;
    }
    if (std::string problem = FindClipProblem(*clip); !problem.empty()) {
        log::ErrorF("anim", "ClipPlayback::Play: {}", problem);
        Stop();
        return;
    }
    if (clip != clip_) {
        // The clip played before may go now, and a new one take its place in memory.
        if (binding_) binding_->Reset();
        SortClipEvents(*clip, sortedEvents_);
    }
    clip_ = std::move(clip);
    time_ = std::isfinite(startTime) ? std::max(0.0f, startTime) : 0.0;
    playing_ = true;
    fresh_ = true;
}

void ClipPlayback::Stop() {
    ++starts_;
    playing_ = false;
}

void ClipPlayback::Advance(float dt) {
    if (!playing_) return;
    double step = std::isfinite(dt) && dt > 0 ? dt : 0.0;
    double from = time_, to = time_ + step;
    bool fresh = fresh_;
    bool ends = !clip_->Loop || clip_->Length <= 0.0f;
    if (ends) to = std::min(to, static_cast<double>(std::max(0.0f, clip_->Length)));
    time_ = to;
    fresh_ = false;

    // The clip stays alive through handlers that Play another one.
    std::shared_ptr<const AnimClip> clip = clip_;
    if (target_) SampleClip(*clip, to, *target_, binding_);
    // Taken out while handlers run, which may step this playback again.
    std::vector<const AnimEvent*> events = std::move(crossed_);
    events.clear();
    if (clip_ == clip) {
        CollectClipEvents(*clip, sortedEvents_, from, to, fresh, events);
    } else {
        // Something the clip wrote played another one; the rest of this step is still the old clip's.
        CollectClipEvents(*clip, from, to, fresh, events);
    }
    unsigned starts = starts_;
    bool switched = false;
    for (const AnimEvent* e : events) {
        if (!target_) break;
        target_->FireEvent(e->Function, e->Arg);
        if (starts_ != starts) {
            switched = true;
            break;
        }
    }
    crossed_ = std::move(events);
    if (switched) return;
    if (ends && to >= clip->Length) playing_ = false;
}

}  // namespace engine
