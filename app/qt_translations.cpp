#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// <name>_pt_BR.qm, else <name>_pt.qm, in `folder` for the first of the user's languages found
// there.
QTranslator* installTranslation(QCoreApplication& application, const QString& name,
                                const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(), name, QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace

QTranslator* installQtTranslations(QCoreApplication& application) {
    return installTranslation(application, QStringLiteral("qtbase"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// English is the source language; notafiscal_en.qm holds no translation and is there so that a
// user who puts English before Portuguese gets English.
QTranslator* installPreviewTranslations(QCoreApplication& application) {
    return installTranslation(application, QStringLiteral("notafiscal"),
                              QStringLiteral(":/translations"));
}
