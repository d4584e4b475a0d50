/*
 * Tells whether the default session is active, and raises the session's taken notices as one
 * read-only engine error.
 */
#include "session_status.h"

#include <string>
#include <vector>

#include "default_session.h"
#include "engine/engine_error.h"
#include "engine/session.h"

bool engineStarted() { return defaultSession().active(); }

void reportSessionNotices() {
    std::vector<std::string> notices = defaultSession().takeNotices();
    if (!notices.empty()) throw engine::EngineError(engine::code::kReadOnly, std::move(notices));
}
