// A component that writes every engine call it receives into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
  public:
    // Not owned: the journal must outlive the component's last call, OnDestroy included. While it
    // is null, calls are dropped.
    Journal* journal = nullptr;
    std::string tag = "r";
    int order = 0;
    bool recordFrames = true;  // Update/LateUpdate/FixedUpdate lines
    int ExecutionOrder() const override { return order; }

  protected:
    // Lines read "tag.Call", such as "r.Awake", so several recorders can share a journal and still
    // be told apart.
    void Put(const char* call) {
        if (journal) journal->push_back(tag + "." + call);
    }
    void Awake() override { Put("Awake"); }
    void OnEnable() override { Put("OnEnable"); }
    void Start() override { Put("Start"); }
    void FixedUpdate() override {
        if (recordFrames) Put("FixedUpdate");
    }
    void Update() override {
        if (recordFrames) Put("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Put("LateUpdate");
    }
    void OnDisable() override { Put("OnDisable"); }
    void OnDestroy() override { Put("OnDestroy"); }
};

inline Recorder& AddRecorder(engine::Object& o, Journal& j, std::string tag, int order = 0,
                             bool frames = true) {
    // The fields are set in the callback because a call made before journal is set would leave no
    // line. It captures the parameters by reference, so it is only valid during this call.
    return o.AddComponentWith<Recorder>([&](Recorder& r) {
        r.journal = &j;
        r.tag = std::move(tag);
        r.order = order;
        r.recordFrames = frames;
    });
}

}  // namespace testing_support
