#include "desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

void setDesktopIdentity(QGuiApplication& application) {
    const QString id = QStringLiteral(NOTAFISCAL_APP_ID);
    application.setDesktopFileName(id);
    // The copy built into the program: the picture the package installs into the icon theme,
    // without reading the theme's index at every start (a sixth of the start-up's work). Read
    // as the PNG it is: left to guess, the reader would load every image plugin to ask each.
    QImageReader picture(QStringLiteral(":/icons/") + id + QStringLiteral("-256.png"), "png");
    picture.setAutoDetectImageFormat(false);
    application.setWindowIcon(QIcon(QPixmap::fromImage(picture.read())));
}
