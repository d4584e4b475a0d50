#pragma once
// Whether a folder lies on a network filesystem, where SQLite's locks and shared memory are
// not reliable, so a database there is only read.

#include <string>

namespace engine {

// The network filesystem's name ("NFS", "SMB", "CIFS") for a statfs type, empty for any other.
std::string networkFilesystemName(long filesystemType);

// The network filesystem `folder` lies on, empty when it is local (or cannot be told).
std::string networkFilesystemOf(const std::string& folder);

}  // namespace engine
