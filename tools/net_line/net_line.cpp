/*
 * Relays TCP traffic between local clients and a target server, delaying each direction and
 * optionally cutting a connection at a chosen byte offset. The constructor binds a loopback
 * listener on a free port and starts an acceptor thread. Each accepted client that can reach the
 * target gets one pump thread per direction. Pumps read bytes, hold them until due, and pass each
 * chunk to forward, which counts bytes and round trips and applies the armed cut. mutex_ guards
 * connections_, counters_, armed_, the random generator and each connection's ended and lastSpoke;
 * the destructor wakes the acceptor, cuts every live connection and joins all threads.
 */
#include "net_line.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace net_line {

using Clock = std::chrono::steady_clock;

// Shared by the acceptor and both pump threads through shared_ptr; whichever pump finishes second
// closes both descriptors.
struct NetLine::Connection {
    int client = -1;
    int server = -1;
    bool ended = false;                     // cut, or both directions finished (under mutex_)
    Direction lastSpoke = Direction::ToClient;  // so the client's first bytes start a turn
    // Each pump adds one as it stops, so 2 means both are done and reapFinished may join the
    // threads.
    std::atomic<int> finishedPumps = 0;
    std::thread toServer, toClient;
};

namespace {

// Reads errno when it throws, so it must be called right after the failing system call.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void noDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // fails harmlessly on Unix
}

// Port 0 means host is a Unix socket path, as parseTarget produces for text starting with '/'. For
// TCP it tries each resolved address in turn and keeps the first that connects. Any failure
// returns -1.
int connectTo(const Target& target) {
    if (target.port == 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path also needs room for the terminating null, hence >=.
        if (target.host.size() >= sizeof address.sun_path) return -1;
        std::memcpy(address.sun_path, target.host.c_str(), target.host.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        ::close(fd);
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(target.port);
    if (::getaddrinfo(target.host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* each = found; each && fd < 0; each = each->ai_next) {
        fd = ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
        if (fd >= 0 && ::connect(fd, each->ai_addr, each->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0) noDelay(fd);
    return fd;
}

// MSG_NOSIGNAL makes a vanished peer give a false return instead of SIGPIPE; interrupted and
// partial sends are retried until everything is written.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Clamped at zero so a chunk already due makes ppoll return at once. Example: due 1.5 s away gives
// {1, 500000000}.
timespec untilDue(Clock::time_point due) {
    const auto left = std::max(Clock::duration::zero(), due - Clock::now());
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
}

}  // namespace

// rfind takes the last colon, so "[::1]:5432" gives host "::1" and port 5432, while "db:" and
// "db:0" are rejected.
std::optional<Target> parseTarget(const std::string& text) {
    if (!text.empty() && text.front() == '/') return Target{text, 0};
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    // Five digits at most keeps stoi from overflowing before the range check.
    const std::string digits = text.substr(colon + 1);
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    const int port = std::stoi(digits);
    if (port < 1 || port > 65535) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return Target{host, port};
}

NetLine::NetLine(Target target) : target_(std::move(target)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) fail("socket");
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port left at zero so bind picks a free one, which getsockname then reads back into port_.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        fail("listening on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The pipe is how the destructor wakes acceptLoop out of its unbounded poll.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(listener_);
        fail("pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// Order matters: joining the acceptor first means no connection is added after cutAll, and
// cutAll's shutdowns release pumps blocked in ppoll or recv, so the joins return.
NetLine::~NetLine() {
    stopping_ = true;
    const char byte = 0;
    [[maybe_unused]] const auto woken = ::write(wakeWrite_, &byte, 1);
    acceptor_.join();
    cutAll();
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& each : connections) {
        each->toServer.join();
        each->toClient.join();
    }
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void NetLine::setOneWayDelay(std::chrono::microseconds delay) { delayMicros_ = delay.count(); }

void NetLine::arm(Cut cut) {
    std::lock_guard lock(mutex_);
    armed_ = cut;
}

// The seeded generator chooses both direction and offset, so one seed repeats the same series of
// cuts. An offset of 100 toward the server cuts after the next 100 client bytes; maxBytes 0 cuts
// at once.
Cut NetLine::armRandom(std::uint64_t maxBytes) {
    std::lock_guard lock(mutex_);
    const Direction direction = random_() % 2 ? Direction::ToClient : Direction::ToServer;
    armed_ = Cut{direction, maxBytes == 0 ? 0 : random_() % maxBytes};
    return *armed_;
}

void NetLine::setSeed(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    random_.seed(seed);
}

void NetLine::disarm() {
    std::lock_guard lock(mutex_);
    armed_.reset();
}

bool NetLine::armed() const {
    std::lock_guard lock(mutex_);
    return armed_.has_value();
}

// Sockets are shut down, not closed, leaving the pumps to close them once both stop; connections
// already ended are not counted again.
void NetLine::cutAll() {
    std::lock_guard lock(mutex_);
    for (auto& each : connections_) {
        if (each->ended) continue;
        each->ended = true;
        ::shutdown(each->client, SHUT_RDWR);
        ::shutdown(each->server, SHUT_RDWR);
        ++counters_.cuts;
    }
}

Counters NetLine::counters() const {
    std::lock_guard lock(mutex_);
    return counters_;
}

void NetLine::acceptLoop() {
    while (!stopping_) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, just waits again.
        if (::poll(waits, 2, -1) < 0) continue;
        // Readiness on the wake pipe stops accepting, even if a client is also waiting.
        if (waits[1].revents) break;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        noDelay(client);
        // Connects in the acceptor thread, so a slow target holds up later accepts; a client whose
        // target cannot be reached is closed straight away.
        const int server = connectTo(target_);
        if (server < 0) {
            ::close(client);
            continue;
        }
        // Joins connections whose pumps have both stopped, so connections_ does not keep growing
        // with dead entries.
        reapFinished();
        auto connection = std::make_shared<Connection>();
        connection->client = client;
        connection->server = server;
        // The threads start while the lock is held, so a pump's first use of mutex_ waits until
        // the connection is listed and counted.
        std::lock_guard lock(mutex_);
        ++counters_.connections;
        connections_.push_back(connection);
        connection->toServer = std::thread([this, connection] { pump(connection, Direction::ToServer); });
        connection->toClient = std::thread([this, connection] { pump(connection, Direction::ToClient); });
    }
}

void NetLine::reapFinished() {
    std::vector<std::shared_ptr<Connection>> finished;
    {
        std::lock_guard lock(mutex_);
        auto done = std::stable_partition(connections_.begin(), connections_.end(),
                                          [](const auto& each) { return each->finishedPumps < 2; });
        finished.assign(done, connections_.end());
        connections_.erase(done, connections_.end());
    }
    for (auto& each : finished) {
        each->toServer.join();
        each->toClient.join();
    }
}

// Each pump owns one direction and keeps held chunks in arrival order. The end of its input is
// passed on only after every held chunk has gone.
void NetLine::pump(const std::shared_ptr<Connection>& connection, Direction direction) {
    const int from = direction == Direction::ToServer ? connection->client : connection->server;
    const int to = direction == Direction::ToServer ? connection->server : connection->client;
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    std::deque<Chunk> held;
    bool sourceEnded = false;
    std::vector<char> buffer(64 * 1024);
    while (true) {
        while (!held.empty() && held.front().due <= Clock::now()) {
            if (!forward(*connection, direction, held.front().bytes.data(), held.front().bytes.size()))
                goto finished;
            held.pop_front();
        }
        if (sourceEnded && held.empty()) {
            ::shutdown(to, SHUT_WR);  // the source's end travels on, after its last bytes
            break;
        }
        pollfd wait{from, POLLIN, 0};
        const timespec timeout = held.empty() ? timespec{} : untilDue(held.front().due);
        // Once the source has ended, no descriptor is polled and ppoll just sleeps until the next
        // chunk is due. With nothing held, the wait has no timeout.
        const int ready = ::ppoll(&wait, sourceEnded ? 0 : 1, held.empty() ? nullptr : &timeout, nullptr);
        if (ready <= 0 || sourceEnded) continue;
        const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            sourceEnded = true;
            continue;
        }
        // Read for each chunk, so a new setOneWayDelay applies to data read afterwards.
        const std::chrono::microseconds delay(delayMicros_.load());
        // Bytes skip the queue only when nothing is held ahead of them, which keeps their order.
        if (delay.count() == 0 && held.empty()) {
            if (!forward(*connection, direction, buffer.data(), static_cast<std::size_t>(got)))
                break;
        } else {
            held.push_back({Clock::now() + delay, std::string(buffer.data(), static_cast<std::size_t>(got))});
        }
    }
finished:
    // Taken under mutex_ so the closes cannot race cutAll's shutdown of the same descriptors.
    std::lock_guard lock(mutex_);
    if (++connection->finishedPumps == 2) {
        connection->ended = true;
        ::close(connection->client);
        ::close(connection->server);
    }
}

// Returns false when the connection has ended, the write fails, or a cut fires after its bytes.
// Example: a 10-byte cut toward the server meeting reads of 4 and then 8 bytes passes all 4 and
// leaves 6. It then passes 6 of the 8 and shuts both sockets.
bool NetLine::forward(Connection& connection, Direction direction, const char* data, std::size_t size) {
    std::size_t passing = size;
    bool cutAfter = false;
    {
        std::lock_guard lock(mutex_);
        if (connection.ended) return false;
        if (armed_ && armed_->direction == direction) {
            if (armed_->afterBytes <= size) {
                passing = static_cast<std::size_t>(armed_->afterBytes);
                cutAfter = true;
                armed_.reset();
                // Ended before the last bytes go, so nothing passes the other way meanwhile.
                connection.ended = true;
                ++counters_.cuts;
            } else {
                armed_->afterBytes -= size;
            }
        }
        if (passing > 0) {
            if (direction == Direction::ToServer) {
                // A round trip is counted each time the client speaks after the server; lastSpoke
                // starts as ToClient so the first request counts.
                if (connection.lastSpoke == Direction::ToClient) ++counters_.roundTrips;
                counters_.bytesToServer += passing;
            } else {
                counters_.bytesToClient += passing;
            }
            connection.lastSpoke = direction;
        }
    }
    const int to = direction == Direction::ToServer ? connection.server : connection.client;
    // Written outside the lock so a blocked send does not stall other connections.
    const bool written = writeAll(to, data, passing);
    if (cutAfter) {
        ::shutdown(connection.client, SHUT_RDWR);
        ::shutdown(connection.server, SHUT_RDWR);
        return false;
    }
    return written;
}

}  // namespace net_line
