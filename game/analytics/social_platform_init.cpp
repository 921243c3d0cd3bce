/*
 * Initialises the social SDK at start, activates the app, and turns the SDK's shown or hidden
 * callback into the engine's time scale.
 */
#include "game/analytics/social_platform_init.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/analytics/analytics_manager.h"

namespace game {

// An SDK that is already up only needs the activation; otherwise InitCallback makes it once Init
// reports back.
void SocialPlatformInit::Awake() {
    GetEngine().DontDestroyOnLoad(&GetObject());
    SocialPlatformSdk& sdk = AnalyticsManager::SocialPlatform();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK may call back after this component is gone (the engine shut down first).
    engine::Weak<SocialPlatformInit> self(this, Life());
    sdk.Init(
        [self] {
            if (auto* s = self.Get()) s->InitCallback();
        },
        [self](bool isGameShown) {
            if (auto* s = self.Get()) s->OnHideGame(isGameShown);
        });
}

// Being called back does not mean that Init succeeded, so the state is asked again before
// activating.
void SocialPlatformInit::InitCallback() {
    SocialPlatformSdk& sdk = AnalyticsManager::SocialPlatform();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        engine::log::Error("analytics", "the social platform's SDK failed to initialise");
}

void SocialPlatformInit::OnHideGame(bool isGameShown) {
    GetEngine().GetTime().timeScale = isGameShown ? 1.0f : 0.0f;
}

}  // namespace game
