// Who the game's outside services are to it, authored in data/analytics.json: the identifiers the
// reporter, the attribution tracker and the social platform know the game by, and the attribution
// tracker's token of each play-time milestone (2, 5, 10, 20, 30 and 60 minutes, in that order), and
// the collector the event journal may be sent to.
#pragma once

#include <string>
#include <vector>

namespace game {

struct AnalyticsConfig {
    std::string ReporterId;
    std::string AttributionAppToken;
    std::string SocialAppId;
    std::vector<std::string> SessionTimeTokens;
    // Where the journal is sent when the player agrees; empty: nowhere (CHAINPAW_ANALYTICS_URL may
    // name one).
    std::string CollectorUrl;
};

}  // namespace game
