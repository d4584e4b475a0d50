#pragma once
// Who may use a file, as the tests check it: its permission bits, owner and group by stat (the
// tests run as the superuser, who reads everything, so trying to read proves nothing), and the
// process's umask set for a scope.

#include <sys/stat.h>
#include <sys/types.h>

#include <ostream>
#include <string>

namespace testing_support {

struct Rights {
    mode_t mode = 0;  // permission bits with setgid; 0 when the file is missing
    uid_t owner = 0;
    gid_t group = 0;
    bool operator==(const Rights&) const = default;
};

inline Rights rightsOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {info.st_mode & 07777, info.st_uid, info.st_gid};
}

inline void PrintTo(const Rights& rights, std::ostream* out) {
    *out << "0" << std::oct << rights.mode << std::dec << " " << rights.owner << ":"
         << rights.group;
}

// The umask for as long as the object lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};

// The user and group of an account that is not root, to give files another owner.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace testing_support
