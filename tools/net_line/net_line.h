#pragma once
// A TCP line between a client and a server on this machine: it listens on 127.0.0.1 on a free
// port and forwards every connection it accepts to a target, holding the bytes back by a one-way
// delay in each direction (so a round trip costs twice the delay), counting what passes, and
// cutting connections at a chosen byte offset in either direction. Plain POSIX sockets, one
// thread per direction of each connection; for tests and benchmarks, not for production.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace net_line {

enum class Direction { ToServer, ToClient };

// Where the line forwards to: a TCP host and port, or a Unix socket's path (port 0).
struct Target {
    std::string host;
    int port = 0;
};
// "host:port" or a path starting with '/'; nullopt when the text is neither.
std::optional<Target> parseTarget(const std::string& text);

struct Counters {
    std::uint64_t connections = 0;    // accepted so far
    std::uint64_t bytesToServer = 0;  // forwarded, not merely received
    std::uint64_t bytesToClient = 0;
    // Turns of the conversation: each time bytes go to the server after the server last spoke
    // (or first on a connection). A client that waits for each answer makes one per round trip.
    std::uint64_t roundTrips = 0;
    std::uint64_t cuts = 0;           // connections cut by an armed cut or cutAll()
};

// A cut waiting to happen: once `afterBytes` more bytes have passed in `direction` (over all
// connections, counted from when it was armed), the connection carrying the last of them is cut
// right after that byte: its client and its server both see the connection end.
struct Cut {
    Direction direction = Direction::ToServer;
    std::uint64_t afterBytes = 0;
};

class NetLine {
public:
    explicit NetLine(Target target);  // throws std::runtime_error when it cannot listen
    ~NetLine();                       // cuts every connection still open
    NetLine(const NetLine&) = delete;
    NetLine& operator=(const NetLine&) = delete;

    int port() const { return port_; }

    // Applies to bytes received from now on.
    void setOneWayDelay(std::chrono::microseconds delay);

    void arm(Cut cut);  // replaces a cut armed before and not yet made
    // Arms a cut in a direction and at an offset in [0, maxBytes) drawn from the line's own
    // generator (seeded by setSeed), and returns it.
    Cut armRandom(std::uint64_t maxBytes);
    void setSeed(std::uint64_t seed);
    void disarm();
    bool armed() const;

    void cutAll();  // cuts every connection open now
    Counters counters() const;

private:
    struct Connection;
    void acceptLoop();
    void pump(const std::shared_ptr<Connection>& connection, Direction direction);
    // Writes a chunk to the far side, honouring an armed cut; false when the connection ended.
    bool forward(Connection& connection, Direction direction, const char* data, std::size_t size);
    void reapFinished();

    Target target_;
    int listener_ = -1;
    int port_ = 0;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::atomic<bool> stopping_ = false;
    std::atomic<std::int64_t> delayMicros_ = 0;

    mutable std::mutex mutex_;  // guards what follows
    std::optional<Cut> armed_;
    std::mt19937_64 random_{0};
    Counters counters_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::thread acceptor_;
};

}  // namespace net_line
