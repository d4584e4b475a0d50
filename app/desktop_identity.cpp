#include "desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

void setDesktopIdentity(QGuiApplication& application) {
    const QString id = QStringLiteral(NOTAFISCAL_APP_ID);
    application.setDesktopFileName(id);
    // The copy built into the program: the picture the package installs into the icon theme,
    // without reading the theme's index at every start (a sixth of the start-up's work), read
    // as the PNG it is rather than by asking every image plugin.
    const QImage picture(QStringLiteral(":/icons/") + id + QStringLiteral("-256.png"), "PNG");
    application.setWindowIcon(QIcon(QPixmap::fromImage(picture)));
}
