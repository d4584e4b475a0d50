#pragma once
// A temporary folder that goes when the benchmark ends: at the end of its owner's scope, as a
// QTemporaryDir does, and also when SIGINT or SIGTERM ends the program before then. The signal
// handler removes the folder with rm in a child process (fork, exec and wait are all a handler
// may safely call), then ends the program by the same signal.

#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

class TemporaryFolder {
public:
    // `pattern` as for QTemporaryDir: a path whose last part ends in XXXXXX.
    explicit TemporaryFolder(const QString& pattern) : dir_(pattern) {
        if (!dir_.isValid()) return;
        const QByteArray path = dir_.path().toLocal8Bit();
        if (path.size() >= static_cast<int>(sizeof path_)) return;  // left to the destructor
        std::memcpy(path_, path.constData(), path.size() + 1);
        struct sigaction removing {};
        removing.sa_handler = &removeAndEnd;
        sigemptyset(&removing.sa_mask);
        sigaction(SIGINT, &removing, &previousInt_);
        sigaction(SIGTERM, &removing, &previousTerm_);
    }
    ~TemporaryFolder() {
        if (!path_[0]) return;
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        path_[0] = '\0';
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    static void removeAndEnd(int number) {
        if (const pid_t child = fork(); child == 0) {
            execl("/bin/rm", "rm", "-rf", "--", path_, static_cast<char*>(nullptr));
            _exit(127);
        } else if (child > 0) {
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        std::signal(number, SIG_DFL);
        raise(number);
    }

    QTemporaryDir dir_;
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    static inline char path_[4096] = {};  // one folder per program
};

}  // namespace bench
