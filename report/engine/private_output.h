#pragma once
// The files a report is written to for the user (a saved report, its PDF, its text) are the
// user's alone when new: made 0600 whatever the umask, before anything is written into them. A
// file that is already there keeps its permissions, as it keeps its place.

#include <QString>

namespace report {

class PrivateOutput {
public:
    // Makes `path` empty and 0600 when it is missing. Where it cannot, the writer that opens the
    // path next reports why.
    explicit PrivateOutput(const QString& path);
    // Removes the file it made, unless the writing was kept: a failed save leaves nothing.
    ~PrivateOutput();

    PrivateOutput(const PrivateOutput&) = delete;
    PrivateOutput& operator=(const PrivateOutput&) = delete;

    void keep() { made_ = false; }

private:
    QString path_;
    bool made_ = false;
};

}  // namespace report
