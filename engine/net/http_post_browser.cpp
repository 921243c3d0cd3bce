#include "engine/net/http_post.h"

// In the browser a page may only post where the server's CORS rules allow, and a blocking request
// would stall the frame loop; the game makes no outside requests there, and a caller that tries is
// told so instead of seeing a request that silently went nowhere.
#ifdef __EMSCRIPTEN__

namespace engine {

HttpResult HttpPost(const std::string& url, const std::string&, const std::string&, std::chrono::milliseconds,
                    const std::atomic<bool>*) {
    HttpResult result;
    result.error = "HTTP POST is not available in the browser build (not sent to " + url + ")";
    return result;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
