// The TCP line in front of a small echo server: what it forwards and counts, its delay, and its
// cuts in either direction.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "net_line.h"

namespace {

using net_line::Cut;
using net_line::Direction;
using net_line::NetLine;

// Answers each connection by echoing what it reads until the client ends; remembers how many
// bytes the last connection brought.
class EchoServer {
public:
    EchoServer() {
        // Binding with a zeroed port lets the kernel choose one; getsockname then reads the port
        // back.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread accepts one connection only and echoes until recv returns 0 or an error, so
        // the destructor's join waits until a client has connected and that connection has ended.
        thread_ = std::thread([this] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            char buffer[4096];
            ssize_t got;
            while ((got = ::recv(connection, buffer, sizeof buffer, 0)) > 0) {
                // The count is updated before the echo, so a cut on the way back does not lower
                // what the server is seen to receive.
                received_ += static_cast<std::size_t>(got);
                ::send(connection, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
            }
            ::close(connection);
        });
    }
    ~EchoServer() {
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    // The joined thread is replaced with one that ends at once, so the destructor still has a
    // joinable thread.
    void waitForEnd() { thread_.join(); thread_ = std::thread([] {}); }
    std::size_t received() const { return received_; }

private:
    int listener_ = -1;
    int port_ = 0;
    // Written by the server thread and read by the test, hence atomic.
    std::atomic<std::size_t> received_ = 0;
    std::thread thread_;
};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect is recorded but the descriptor is still returned.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Sends a text and reads until as many bytes came back or the connection ended.
std::string roundTrip(int fd, const std::string& text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string back;
    char buffer[4096];
    // TCP may split the echo into several reads; a cut or close ends the loop early with fewer
    // bytes.
    while (back.size() < text.size()) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        back.append(buffer, static_cast<std::size_t>(got));
    }
    return back;
}

TEST(NetLine, ForwardsBothWaysAndCountsEachTurnOfTheConversation) {
    EchoServer server;
    NetLine line({"127.0.0.1", server.port()});
    const int client = connectTo(line.port());
    // 3 + 6 + 9 bytes make the 18 counted each way.
    for (const std::string text : {"one", "second", "the third"})
        EXPECT_EQ(roundTrip(client, text), text);
    ::close(client);
    // Counters are read only after the server has seen the client close, so every forwarded byte
    // has been counted.
    server.waitForEnd();

    const net_line::Counters passed = line.counters();
    EXPECT_EQ(passed.connections, 1u);
    EXPECT_EQ(passed.roundTrips, 3u);
    EXPECT_EQ(passed.bytesToServer, 18u);
    EXPECT_EQ(passed.bytesToClient, 18u);
    EXPECT_EQ(passed.cuts, 0u);
}

TEST(NetLine, ARoundTripTakesAtLeastTwiceTheOneWayDelay) {
    EchoServer server;
    NetLine line({"127.0.0.1", server.port()});
    // A 15 ms delay each way puts the echo at least 30 ms after the send.
    line.setOneWayDelay(std::chrono::milliseconds(15));
    const int client = connectTo(line.port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(roundTrip(client, "ping"), "ping");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    ::close(client);
}

TEST(NetLine, CutsRightAfterTheArmedByteInEitherDirection) {
    struct Case {
        Direction direction;
        std::uint64_t afterBytes;
        std::size_t serverGets;  // of the ten bytes sent
        std::size_t clientGets;  // of the echo, none of it after a cut
    };
    // Cutting toward the server after 4 bytes lets it receive "0123", but the client gets nothing
    // back. Cutting toward the client after 7 bytes lets the server receive all 10 and the client
    // get "0123456".
    for (const Case& c : {Case{Direction::ToServer, 4, 4, 0}, Case{Direction::ToServer, 0, 0, 0},
                          Case{Direction::ToClient, 7, 10, 7}, Case{Direction::ToClient, 0, 10, 0}}) {
        SCOPED_TRACE(std::to_string(c.afterBytes) +
                     (c.direction == Direction::ToServer ? " to the server" : " to the client"));
        EchoServer server;
        NetLine line({"127.0.0.1", server.port()});
        line.arm(Cut{c.direction, c.afterBytes});
        const int client = connectTo(line.port());
        EXPECT_EQ(roundTrip(client, "0123456789"), std::string("0123456789").substr(0, c.clientGets));
        server.waitForEnd();
        EXPECT_EQ(server.received(), c.serverGets);
        EXPECT_EQ(line.counters().cuts, 1u);
        // An armed cut fires once and then disarms.
        EXPECT_FALSE(line.armed());
        ::close(client);
    }
}

TEST(NetLine, RandomCutsFollowTheSeed) {
    // Arming alone never dials the target, so no server stands behind these lines: one that
    // waited for a connection could wait for ever if the line closed before accepting it.
    NetLine first({"127.0.0.1", 1}), second({"127.0.0.1", 1});
    first.setSeed(42);
    second.setSeed(42);
    // Indexed by whether the direction is ToServer: 1 for ToServer, 0 for the other.
    bool bothDirections[2] = {false, false};
    for (int i = 0; i < 20; ++i) {
        // Two lines with equal seeds must draw the same cuts in the same order.
        const Cut a = first.armRandom(1000), b = second.armRandom(1000);
        EXPECT_EQ(a.direction, b.direction);
        EXPECT_EQ(a.afterBytes, b.afterBytes);
        EXPECT_LT(a.afterBytes, 1000u);
        bothDirections[a.direction == Direction::ToServer] = true;
    }
    EXPECT_TRUE(bothDirections[0] && bothDirections[1]);
}

TEST(NetLine, ReadsItsTarget) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        int port;
    };
    // A path with no colon-port is accepted whole as the host with port 0. A missing host, a
    // missing, zero, out-of-range or non-numeric port, and an empty text are all refused.
    for (const Case& c : {Case{"127.0.0.1:5432", true, "127.0.0.1", 5432},
                          Case{"db.example:80", true, "db.example", 80},
                          Case{"[::1]:6000", true, "::1", 6000},
                          Case{"/tmp/sock/.s.PGSQL.5432", true, "/tmp/sock/.s.PGSQL.5432", 0},
                          Case{"host", false, "", 0}, Case{"host:", false, "", 0},
                          Case{":5432", false, "", 0}, Case{"host:0", false, "", 0},
                          Case{"host:65536", false, "", 0}, Case{"host:12a", false, "", 0},
                          Case{"", false, "", 0}}) {
        SCOPED_TRACE(c.text);
        const auto target = net_line::parseTarget(c.text);
        ASSERT_EQ(target.has_value(), c.valid);
        if (!target) continue;
        EXPECT_EQ(target->host, c.host);
        EXPECT_EQ(target->port, c.port);
    }
}

}  // namespace
