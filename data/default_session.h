#pragma once
// The process's engine session ("Default"), through which every table and query opens. What
// the screens ask of it is in session_status.h.

#include <functional>

namespace engine {
class EngineConfig;
class Session;
}  // namespace engine

engine::Session& defaultSession();
// Ends the session and starts a new, inactive one (tests; every data set must be closed) that
// reads the engine's configuration with `loader`, or from its file.
void resetDefaultSession();
void resetDefaultSession(std::function<engine::EngineConfig()> loader);
