#pragma once
// Server URIs as messages show them: never with a password. The URI is read leniently here, not
// with libpq's parser, so that one libpq refuses is masked as surely as one it accepts.

#include <string>

namespace engine {

// `uri` with every password in it replaced by "***": the one in the user information
// ("postgresql://user:***@host"), and the value of each password= query parameter wherever it
// stands, its name in any letter case and percent-encoded or not ("%70assword"). Any name may be
// given (a folder, an alias): one without a password comes back unchanged.
std::string shownUri(const std::string& uri);

// A message about `uri`, such as libpq's reason for refusing it, with the passwords of `uri`
// hidden wherever the message repeats them: inside the whole URI, or alone, as written or
// percent-decoded.
std::string withoutPasswordsOf(const std::string& uri, const std::string& message);

}  // namespace engine
