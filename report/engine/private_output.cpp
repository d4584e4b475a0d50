#include "private_output.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

PrivateOutput::PrivateOutput(const QString& path) : path_(path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    made_ = true;
    (void)!::fchmod(fd, 0600);  // the umask may only narrow it; this keeps it exact
    ::close(fd);
}

PrivateOutput::~PrivateOutput() {
    if (made_) QFile::remove(path_);
}

}  // namespace report
