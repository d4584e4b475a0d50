/*
 * Message templates for production and report files; %1 is filled with the rows' or the file's
 * name and %2 with a field name or a device's error string, each through QString::arg.
 */
#pragma once
// The user-visible texts of the band engine: production and report files.

#include <QString>

namespace report::texts {

// Production.
inline const QString fieldNotFound = QStringLiteral("%1: Field '%2' not found");
inline const QString alreadyRunning = QStringLiteral("The report is already being produced");
inline const QString noRows = QStringLiteral("The report has no data set");

// Report files.
inline const QString fileMissing = QStringLiteral("The report file %1 does not exist");
// The second argument is the error string of the device that failed, as the stored pages pass it.
inline const QString fileUnreadable = QStringLiteral("Cannot read %1: %2");
inline const QString fileUnwritable = QStringLiteral("Cannot write %1: %2");
inline const QString fileForeign = QStringLiteral("%1 is not a report file");
inline const QString fileDamaged = QStringLiteral("The report file %1 is damaged or incomplete");
inline const QString fileTooNew =
    QStringLiteral("The report file %1 was written by a newer version of this program");
inline const QString fileTooLarge =
    QStringLiteral("Cannot write %1: the report holds more than a report file may");

}  // namespace report::texts
