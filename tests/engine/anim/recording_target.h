// An AnimationTarget that remembers what was written, for the animation tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/clip.h"

namespace anim_test {

using engine::AnimationTarget;
using engine::AnimEventArg;
using engine::AnimProperty;

// Keeps the latest value written for each float channel and each path's active flag, and lists
// every fired event in order, so a test can drive an animation and then ask what reached the
// target. A later write replaces an earlier one with the same key, while events pile up; nothing
// here clears either.
class RecordingTarget : public AnimationTarget {
  public:
    struct Fired {
        std::string function;
        AnimEventArg arg;
    };

    void SetFloat(const std::string& path, AnimProperty property, const std::string& name,
                  float value) override {
        floats[{path, property, name}] = value;
        ++writes;
    }
    void SetActive(const std::string& path, bool active) override {
        this->active[path] = active;
        ++writes;
    }
    void FireEvent(const std::string& function, const AnimEventArg& arg) override {
        events.push_back({function, arg});
        // Runs after the event is stored, so a handler that switches state in mid-step already
        // finds it counted.
        if (onEvent) onEvent(function);
    }

    float Value(const std::string& path, AnimProperty property, const std::string& name = "") const {
        auto it = floats.find({path, property, name});
        // -999 marks a channel never written, which a default of 0 would hide.
        return it == floats.end() ? -999.0f : it->second;
    }
    int Count(const std::string& function) const {
        int n = 0;
        for (const Fired& f : events) n += f.function == function;
        return n;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const Fired& f : events) names.push_back(f.function);
        return names;
    }

    std::map<std::tuple<std::string, AnimProperty, std::string>, float> floats;
    std::map<std::string, bool> active;
    std::vector<Fired> events;
    // Counts float and active writes together; events are left out.
    int writes = 0;
    std::function<void(const std::string&)> onEvent;
};

}  // namespace anim_test
