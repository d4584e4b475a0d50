#pragma once
// The process's engine session ("Default"), through which every table and query opens.

#include "engine/session.h"

engine::Session& defaultSession();
// Ends the session and starts a new, inactive one (tests; every data set must be closed).
void resetDefaultSession(engine::Session::ConfigLoader loader = &engine::EngineConfig::load);
// Tells the user, as a failure for the error box, what the engine's session has to tell once
// (a database opened read-only for a reason); nothing when it has nothing to tell.
void reportSessionNotices();
