// Game time and real time as the frame loop sees them.
#pragma once

namespace engine {

struct Time {
    // Game time: scaled by timeScale and capped per frame by maximumDeltaTime.
    float deltaTime = 0.0f;
    double time = 0.0;
    // Real time, never scaled (in headless runs it advances by the fixed frame delta).
    float unscaledDeltaTime = 0.0f;
    double unscaledTime = 0.0;

    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;  // the most game time one frame may take, so a stall never snowballs
    double fixedTime = 0.0;
    bool inFixedStep = false;

    int frameCount = 0;
    int targetFrameRate = 60;

    // The delta a step should use: the physics step while in one, the frame's game delta otherwise.
    float Delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace engine
