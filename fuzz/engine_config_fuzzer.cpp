// The engine configuration reader: any text is a configuration or an initialisation failure,
// and the usual database names resolve to folders or servers or fail with the engine's error.
#include <cstdint>
#include <string>

#include "engine/config.h"
#include "engine/engine_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::EngineConfig config;
    try {
        config = engine::EngineConfig::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::EngineInitError&) {
        return 0;
    }
    for (const char* name : {"nota_fiscal", "C:\\nota_fiscal", "D:\\dados\\loja", "/srv/loja", "outro"}) {
        try {
            config.resolve(name);
        } catch (const engine::EngineError&) {
        }
    }
    for (const auto& [alias, database] : config.aliases) {
        try {
            config.resolve(alias);
        } catch (const engine::EngineError&) {
        }
    }
    return 0;
}
