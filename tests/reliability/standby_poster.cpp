// standby_poster URI DATABASE NAME: posts new products NAME-1, NAME-2... through the engine
// until killed, printing one line per step on standard output:
//   start T KEY      a post of KEY begins (T: the monotonic clock in nanoseconds)
//   ack T KEY        the engine acknowledged it
//   fail T KEY WHY   the engine's error; the same record is posted again 20 ms later
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/server/server_storage.h"
#include "engine/table_cursor.h"

namespace {

void say(const char* what, const std::string& key, const std::string& why = {}) {
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    std::string line = why.substr(0, why.find('\n'));
    std::printf("%s %lld %s%s%s\n", what, now, key.c_str(), line.empty() ? "" : " ", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: standby_poster URI DATABASE NAME\n");
        return 2;
    }
    const engine::ServerDatabase location{argv[1], argv[2]};
    const std::string name = argv[3];
    std::unique_ptr<engine::ServerStorage> storage;
    std::unique_ptr<engine::TableCursor> products;
    for (int number = 1;; ++number) {
        const std::string key = name + "-" + std::to_string(number);
        const std::vector<engine::Value> record{std::monostate{}, key, std::string("standby"), 1.0,
                                                std::string(), 0.0};
        while (true) {
            say("start", key);
            try {
                if (!products) {
                    storage = std::make_unique<engine::ServerStorage>(location);
                    products = storage->openTable("produto.db");
                }
                products->insert(record);
                say("ack", key);
                break;
            } catch (const std::exception& error) {
                say("fail", key, error.what());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
}
