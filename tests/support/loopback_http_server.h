// An HTTP server on the loopback address for tests of code that posts to one. Each request is
// answered as the script says: a status code, or 0 for no answer at all (it reads the request and
// keeps silent until the client hangs up or the server is destroyed). Past the script's end it
// answers 200.
#pragma once

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

// One background thread accepts and answers clients one at a time, so requests are stored in the
// order they were accepted. A silent answer holds up later clients until it ends.
class LoopbackHttpServer {
  public:
    struct Request {
        std::string raw;   // request line, headers and body as received
        std::string body;  // what followed the headers
        int answer;
    };

    // The port is left at 0, so the system picks a free one and getsockname reads it back for Url.
    // The thread starts last, when the socket and port are ready. The path only goes into Url;
    // requests to other paths are answered too.
    explicit LoopbackHttpServer(std::vector<int> script, std::string path = "/in")
        : script_(std::move(script)), path_(std::move(path)) {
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
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    // The order matters: the thread must see the flag and finish before the listener it polls is
    // closed.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + path_; }
    // Returns a copy made under the lock, since the server thread may be adding to the list.
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // With the script {500, 0} the first request gets 500, the second silence and the third 200.
    int AnswerFor(size_t served) const { return served < script_.size() ? script_[served] : 200; }

    void Serve() {
        size_t served = 0;
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout lets the loop look at stop_ again even when no client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            const std::string raw = ReadRequest(client);
            const int answer = AnswerFor(served++);
            const size_t headersEnd = raw.find("\r\n\r\n");
            {
                // Stored before the reply goes out, so a client that has its answer will find its
                // request in Requests. The lock ends with this block; held through a silent
                // answer, it would block Requests.
                std::lock_guard lock(mutex_);
                requests_.push_back({raw, headersEnd == std::string::npos ? std::string() : raw.substr(headersEnd + 4),
                                     answer});
            }
            if (answer == 0) {
                pollfd q{client, POLLIN, 0};
                // poll gives 0 while nothing happens. A hang-up makes the socket readable and ends
                // the wait, as would more data.
                while (!stop_ && ::poll(&q, 1, 20) == 0) {
                }
            } else {
                const std::string reply = "HTTP/1.1 " + std::to_string(answer) +
                                          " Answer\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    // Reads until the headers and the announced body are in. It returns what it has so far if the
    // client closes, fails or sends nothing for two seconds.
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
                // 16 is the length of "Content-Length: ". With headers ending at 80 and a length
                // of 12, need is 80 + 4 + 12 = 96. Without that header before the blank line, the
                // body counts as empty.
                need = end + 4 + (at < end ? std::strtoul(data.c_str() + at + 16, nullptr, 10) : 0);
            }
        }
        return data;
    }

    std::vector<int> script_;
    std::string path_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace test_support
