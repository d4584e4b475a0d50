/*
 * Names the network filesystem a folder lies on from the type statfs reports.
 */
#include "network_filesystem.h"

#include <sys/vfs.h>

namespace engine {

std::string networkFilesystemName(long filesystemType) {
    // Only the low 32 bits count, so a type that arrives sign-extended in a long still matches.
    switch (static_cast<unsigned long>(filesystemType) & 0xffffffffUL) {
    case 0x6969UL: return "NFS";
    case 0x517BUL: return "SMB";
    case 0xFE534D42UL: return "SMB";  // SMB2 and later
    case 0xFF534D42UL: return "CIFS";
    default: return {};
    }
}

std::string networkFilesystemOf(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return {};
    return networkFilesystemName(static_cast<long>(info.f_type));
}

}  // namespace engine
