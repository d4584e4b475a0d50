#pragma once
// TMPDIR set to a folder for as long as the object lives, then as it was (unset if it was).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const QString& folder)
        : wasSet_(qEnvironmentVariableIsSet("TMPDIR")), previous_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder.toUtf8());
    }
    ~TemporaryFolderSetting() {
        if (wasSet_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    bool wasSet_;
    QByteArray previous_;
};
