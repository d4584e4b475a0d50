// net_line: a TCP line of our own in front of a server, for trying the program over a slow or
// breaking network by hand.
//   net_line --to HOST:PORT|SOCKET_PATH [--port P] [--delay-ms D] [--cut-seed S --cut-within N]
// Listens on 127.0.0.1 (port P, or a free one it prints), holds each direction back by D
// milliseconds (a round trip costs 2×D) and, with --cut-seed, cuts one connection after another
// at offsets below N bytes in either direction, drawn from seed S. Stops on Ctrl+C or SIGTERM
// and prints what passed.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "net_line.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

int usage(const char* message) {
    std::fprintf(stderr,
                 "net_line: %s\nusage: net_line --to HOST:PORT|SOCKET_PATH [--delay-ms D] "
                 "[--cut-seed S --cut-within N]\n",
                 message);
    return 2;
}

std::optional<double> number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0) || value > 1e12) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<net_line::Target> target;
    double delayMs = 0;
    std::optional<double> cutSeed, cutWithin;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        if (option == "--to") {
            target = net_line::parseTarget(value);
            if (!target) return usage("--to takes HOST:PORT or a socket path starting with /");
        } else if (option == "--delay-ms") {
            const auto parsed = number(value);
            if (!parsed || *parsed > 60'000) return usage("--delay-ms takes 0 to 60000");
            delayMs = *parsed;
        } else if (option == "--cut-seed") {
            if (!(cutSeed = number(value))) return usage("--cut-seed takes a whole number");
        } else if (option == "--cut-within") {
            cutWithin = number(value);
            if (!cutWithin || *cutWithin < 1) return usage("--cut-within takes a byte count of 1 or more");
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }
    if (!target) return usage("--to is required");
    if (cutSeed.has_value() != cutWithin.has_value())
        return usage("--cut-seed and --cut-within go together");

    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    try {
        net_line::NetLine line(*target);
        line.setOneWayDelay(std::chrono::microseconds(static_cast<long long>(delayMs * 1000)));
        if (cutSeed) line.setSeed(static_cast<std::uint64_t>(*cutSeed));
        std::printf("listening on 127.0.0.1:%d\n", line.port());
        std::fflush(stdout);
        while (!stopRequested) {
            if (cutWithin && !line.armed()) line.armRandom(static_cast<std::uint64_t>(*cutWithin));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const net_line::Counters passed = line.counters();
        std::printf("%llu connections, %llu bytes to the server, %llu to the client, "
                    "%llu round trips, %llu cuts\n",
                    static_cast<unsigned long long>(passed.connections),
                    static_cast<unsigned long long>(passed.bytesToServer),
                    static_cast<unsigned long long>(passed.bytesToClient),
                    static_cast<unsigned long long>(passed.roundTrips),
                    static_cast<unsigned long long>(passed.cuts));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "net_line: %s\n", error.what());
        return 1;
    }
    return 0;
}
