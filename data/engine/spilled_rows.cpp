#include "spilled_rows.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine_error.h"
#include "engine_texts.h"
#include "packed_rows.h"

namespace engine {
namespace {

// Rows gather in memory up to this many bytes before they go to the file in one write.
constexpr std::size_t kWriteSize = 64 * 1024;

// A failed read of the file, numbered as SQLite numbers a failed read of its own.
constexpr int kReadFailed = code::kSqlite + 10;

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// A file only this process can reach: unnamed from the start where the filesystem allows it,
// otherwise removed as soon as it is made. -1 when neither works.
int openUnnamedFile() {
    const std::string folder = temporaryFolder();
#ifdef O_TMPFILE
    const int file = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0) return file;
#endif
    std::string path = folder + "/notafiscal-rows-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(path.c_str());
    return named;
}

bool writeAll(int file, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(file, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

SpilledRows::SpilledRows() : file_(openUnnamedFile()), writing_(file_ >= 0) {}

SpilledRows::~SpilledRows() {
    if (file_ >= 0) ::close(file_);
}

void SpilledRows::append(const std::vector<Value>& row) {
    starts_.push_back(written_ + pending_.size());
    packRow(pending_, row);
    if (writing_ && pending_.size() >= kWriteSize) writeOut();
}

// A write that fails (a full disk) leaves its rows in memory, and so do all later ones; the
// file is still read up to written_, where its last whole batch ends.
void SpilledRows::writeOut() {
    if (!writeAll(file_, pending_.data(), pending_.size())) {
        writing_ = false;
        return;
    }
    written_ += pending_.size();
    pending_.clear();
}

std::vector<Value> SpilledRows::row(std::size_t index) const {
    const std::uint64_t start = starts_.at(index);
    if (start >= written_) return unpackRow(pending_.data() + (start - written_));
    const std::uint64_t end = index + 1 < starts_.size() ? starts_[index + 1] : written_;
    reading_.resize(static_cast<std::size_t>(end - start));
    std::size_t done = 0;
    while (done < reading_.size()) {
        const ssize_t got = ::pread(file_, reading_.data() + done, reading_.size() - done,
                                    static_cast<off_t>(start + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0)
            throw EngineError(kReadFailed,
                              {texts::keptRowsUnreadable(got < 0 ? std::strerror(errno) : "it is shorter")});
        done += static_cast<std::size_t>(got);
    }
    return unpackRow(reading_.data());
}

}  // namespace engine
