#include "engine/anim/clip_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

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
    if (target_) SampleClip(*clip, to, *target_);
    std::vector<const AnimEvent*> events;
    CollectClipEvents(*clip, from, to, fresh, events);
    unsigned starts = starts_;
    for (const AnimEvent* e : events) {
        if (!target_) break;
        target_->FireEvent(e->Function, e->Arg);
        if (starts_ != starts) return;
    }
    if (ends && to >= clip->Length) playing_ = false;
}

}  // namespace engine
