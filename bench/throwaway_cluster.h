#pragma once
// The server benchmark's throwaway PostgreSQL cluster: scripts/test-server.sh started with
// commits flushed to disk, on a Unix socket and on TCP at 127.0.0.1, and stopped and removed
// when the object goes or the program is interrupted. NF_TEST_SERVER_SCRIPT names the script.

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/server/server_location.h"

namespace bench {

// Runs the cluster script with its arguments and waits for it; its exit status. Only fork,
// execv and waitpid, so that it may run from a signal handler.
inline int runScript(char* const argv[]) {
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A free TCP port on 127.0.0.1, as the kernel hands one out.
inline int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* bound = reinterpret_cast<sockaddr*>(&address);
    const bool found = probe >= 0 && bind(probe, bound, size) == 0 &&
                       getsockname(probe, bound, &size) == 0;
    if (probe >= 0) close(probe);
    if (!found) throw std::runtime_error("no free TCP port on 127.0.0.1");
    return ntohs(address.sin_port);
}

// The cluster, its Unix socket in `socketFolder`.
class Cluster {
public:
    static constexpr int kNoServer = 3;  // the script's exit status without the server binaries

    explicit Cluster(const std::string& socketFolder)
        : socketFolder_(socketFolder), port_(std::to_string(freeLoopbackPort())) {
        stopArgs_ = {kScript, "stop", socketFolder_};
        stopArgv_ = {stopArgs_[0].data(), stopArgs_[1].data(), stopArgs_[2].data(), nullptr};
        stopping = stopArgv_.data();
        std::signal(SIGINT, stopAndExit);
        std::signal(SIGTERM, stopAndExit);
        std::vector<std::string> start{kScript, "start", socketFolder_, port_};
        char* const startArgv[] = {start[0].data(), start[1].data(), start[2].data(),
                                   start[3].data(), nullptr};
        setenv("TEST_SERVER_FSYNC", "on", 1);
        startStatus_ = runScript(startArgv);
        if (startStatus_ != 0 && startStatus_ != kNoServer) {
            stop();
            throw std::runtime_error("the cluster did not start (scripts/test-server.sh start)");
        }
    }
    ~Cluster() { stop(); }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    bool missing() const { return startStatus_ == kNoServer; }
    int port() const { return std::stoi(port_); }
    engine::ServerDatabase overSocket(const std::string& database) const {
        return {"postgresql://notafiscal@/?host=" + socketFolder_ + "&port=" + port_, database};
    }
    engine::ServerDatabase overTcp(const std::string& database) const {
        return {"postgresql://notafiscal@127.0.0.1:" + port_, database};
    }

private:
    static constexpr const char* kScript = NF_TEST_SERVER_SCRIPT;
    static inline char* const* stopping = nullptr;
    static void stopAndExit(int signal) {
        if (stopping) runScript(stopping);
        _exit(128 + signal);
    }
    void stop() {
        runScript(stopArgv_.data());
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        stopping = nullptr;
    }

    std::string socketFolder_;
    std::string port_;
    std::vector<std::string> stopArgs_;
    std::vector<char*> stopArgv_;
    int startStatus_ = 0;
};

}  // namespace bench
