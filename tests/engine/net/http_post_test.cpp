/*
 * Sends requests with HttpPost to a server on the loopback address and checks the status, the
 * error text and the time taken. The call blocks until there is an answer, a timeout or a cancel,
 * after which Requests shows what the server received. An answer such as 200 or 500 leaves the
 * error empty; without one the status is 0 and the error says why.
 */
#include "engine/net/http_post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_http_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

using HttpTestServer = test_support::LoopbackHttpServer;

TEST(HttpPost, TellsTheServersAnswerOrItsAbsence) {
    struct Case {
        int answer;
        long status;
        bool error;
    };
    // A 500 is still an answer and so no error. With 0 the request arrives and is counted, but
    // HttpPost gets no status.
    const std::vector<Case> cases = {{200, 200, false}, {500, 500, false}, {0, 0, true}};
    for (const Case& c : cases) {
        HttpTestServer server({c.answer});
        // The length is explicit because the body holds a zero byte, at which a plain string
        // literal would be cut off. All 15 bytes must arrive.
        const std::string body = std::string("{\"a\":1,\"z\":\"\0\"}", 15);
        const auto started = std::chrono::steady_clock::now();
        const HttpResult result = HttpPost(server.Url(), body, "application/json", 300ms);
        EXPECT_EQ(result.status, c.status) << c.answer;
        EXPECT_EQ(!result.error.empty(), c.error) << c.answer << ": " << result.error;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.answer;
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u) << c.answer;
        EXPECT_EQ(requests[0].raw.rfind("POST /in ", 0), 0u) << requests[0].raw;
        EXPECT_NE(requests[0].raw.find("Content-Type: application/json\r\n"), std::string::npos) << requests[0].raw;
        EXPECT_EQ(requests[0].body, body);
    }
}

TEST(HttpPost, ReportsNoServerAsAnError) {
    int port;
    {
        HttpTestServer gone({200});
        port = std::stoi(gone.Url().substr(17));
    }
    const HttpResult result = HttpPost("http://127.0.0.1:" + std::to_string(port) + "/in", "{}", "text/plain", 1s);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpPost, GivesUpARequestInFlightWhenCancelled) {
    HttpTestServer server({0});
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const HttpResult result = HttpPost(server.Url(), "{}", "application/json", 30s, &cancel);
    canceller.join();
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    // Ending well below the 30 s timeout shows that the flag, set after 100 ms, stopped the
    // request.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(HttpPost, CanBeCalledFromSeveralThreadsAtOnce) {
    HttpTestServer server({200});
    std::vector<long> statuses(6, -1);
    std::vector<std::thread> callers;
    // Each thread writes its own element and the vector keeps its size, so no lock is needed. The
    // initial -1 reveals a call that never stored a status.
    for (size_t i = 0; i < statuses.size(); ++i)
        callers.emplace_back([&, i] { statuses[i] = HttpPost(server.Url(), std::to_string(i), "text/plain", 5s).status; });
    for (std::thread& t : callers) t.join();
    for (long s : statuses) EXPECT_EQ(s, 200);
    EXPECT_EQ(server.Requests().size(), statuses.size());
}

}  // namespace
}  // namespace engine
