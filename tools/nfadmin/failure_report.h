#pragma once
// How nfadmin says that a command failed, whichever part of it ran the command.

namespace nfadmin {

// Called inside a catch block: prints "nfadmin: MESSAGE" (an engine error's further texts on
// lines of their own) on standard error and returns the failure status, 1.
int reportFailure();

}  // namespace nfadmin
