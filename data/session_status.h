#pragma once
// What the screens ask of the process's engine session: whether the engine has started, and
// what the session has to tell the user once.

bool engineStarted();
// Tells the user, as a failure for the error box, what the engine's session has to tell once
// (a database opened read-only for a reason); nothing when it has nothing to tell.
void reportSessionNotices();
