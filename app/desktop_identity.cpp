#include "desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

void setDesktopIdentity(QGuiApplication& application) {
    const QString id = QStringLiteral(NOTAFISCAL_APP_ID);
    application.setDesktopFileName(id);
    // The installed theme icon where there is one, else the copy built into the program.
    const QIcon builtIn(QStringLiteral(":/icons/") + id + QStringLiteral("-256.png"));
    application.setWindowIcon(QIcon::fromTheme(id, builtIn));
}
