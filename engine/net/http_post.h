// A blocking HTTP(S) POST, for the background threads that talk to outside services. Safe to call
// from several threads at once; each call is its own connection.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace engine {

struct HttpResult {
    long status = 0;    // the server's answer, 0 when none came
    std::string error;  // why no answer came; empty when one did
};

// Posts body to url and waits for the answer, at most timeout for connecting and for the whole
// exchange. When cancel is given and becomes true, a request in flight gives up soon after.
HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                    std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
