#include "engine/net/http_post.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A server on the loopback address answering every request with one status, or with nothing at all
// (0: it reads the request and keeps silent until the client hangs up).
class HttpTestServer {
  public:
    explicit HttpTestServer(int answer) : answer_(answer) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HttpTestServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/in"; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            const std::string request = ReadRequest(client);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            if (answer_ == 0) {
                pollfd q{client, POLLIN, 0};
                while (!stop_ && ::poll(&q, 1, 20) == 0) {
                }
            } else {
                const std::string reply = "HTTP/1.1 " + std::to_string(answer_) +
                                          " Answer\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }
    static std::string ReadRequest(int client) {
        std::string data;
        char buf[4096];
        size_t need = std::string::npos;
        while (need == std::string::npos || data.size() < need) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, size_t(n));
            const size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos && need == std::string::npos) {
                const size_t at = data.find("Content-Length: ");
                need = end + 4 + (at < end ? std::strtoul(data.c_str() + at + 16, nullptr, 10) : 0);
            }
        }
        return data;
    }

    int answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

TEST(HttpPost, TellsTheServersAnswerOrItsAbsence) {
    struct Case {
        int answer;
        long status;
        bool error;
    };
    const std::vector<Case> cases = {{200, 200, false}, {500, 500, false}, {0, 0, true}};
    for (const Case& c : cases) {
        HttpTestServer server(c.answer);
        const std::string body = std::string("{\"a\":1,\"z\":\"\0\"}", 15);
        const auto started = std::chrono::steady_clock::now();
        const HttpResult result = HttpPost(server.Url(), body, "application/json", 300ms);
        EXPECT_EQ(result.status, c.status) << c.answer;
        EXPECT_EQ(!result.error.empty(), c.error) << c.answer << ": " << result.error;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.answer;
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u) << c.answer;
        EXPECT_EQ(requests[0].rfind("POST /in ", 0), 0u) << requests[0];
        EXPECT_NE(requests[0].find("Content-Type: application/json\r\n"), std::string::npos) << requests[0];
        EXPECT_EQ(requests[0].substr(requests[0].find("\r\n\r\n") + 4), body);
    }
}

TEST(HttpPost, ReportsNoServerAsAnError) {
    int port;
    {
        HttpTestServer gone(200);
        port = std::stoi(gone.Url().substr(17));
    }
    const HttpResult result = HttpPost("http://127.0.0.1:" + std::to_string(port) + "/in", "{}", "text/plain", 1s);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpPost, GivesUpARequestInFlightWhenCancelled) {
    HttpTestServer server(0);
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(HttpPost, CanBeCalledFromSeveralThreadsAtOnce) {
    HttpTestServer server(200);
    std::vector<long> statuses(6, -1);
    std::vector<std::thread> callers;
    for (size_t i = 0; i < statuses.size(); ++i)
        callers.emplace_back([&, i] { statuses[i] = HttpPost(server.Url(), std::to_string(i), "text/plain", 5s).status; });
    for (std::thread& t : callers) t.join();
    for (long s : statuses) EXPECT_EQ(s, 200);
    EXPECT_EQ(server.Requests().size(), statuses.size());
}

}  // namespace
}  // namespace engine
