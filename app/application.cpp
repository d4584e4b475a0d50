/*
 * The constructor prepares the process before any screen exists, setting the name, desktop
 * identity, translations, font and locale settings in that order. run() owns the screens only
 * while the event loop runs, and event() keeps the locale settings in step with the system.
 */
#include "application.h"

#include <QEvent>
#include <QFileInfo>

#include "desktop_identity.h"
#include "first_database.h"
#include "locale_settings.h"
#include "principal.h"
#include "qt_translations.h"
#include "screen_font.h"
#include "startup.h"

QString applicationTitle(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName();
    // indexOf gives -1 when the name has no dot, and left(-1) keeps the whole name, so "nfapp"
    // gives "Nfapp"; an empty path gives an empty title.
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the name: a display name set here would be appended to every window's title.
    setApplicationName(applicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
    setDesktopIdentity(*this);
    installQtTranslations(*this);
    installPreviewTranslations(*this);
    setFont(screenFont());
    LocaleSettings::reload();
}

Application::~Application() = default;

int Application::run() {
    // Closing other screens never ends the loop; only the main menu's closed signal does.
    setQuitOnLastWindowClosed(false);
    createDatabaseOnFirstStart();
    screens_ = std::make_unique<Screens>();
    TForm1& mainMenu = screens_->mainWindow();
    connect(&mainMenu, &TForm1::closed, this, [] { QCoreApplication::exit(0); });
    showMainWindow(mainMenu);
    const int exitCode = exec();
    screens_.reset();
    return exitCode;
}

bool Application::event(QEvent* event) {
    if (event->type() != QEvent::LocaleChange) return QApplication::event(event);
    LocaleSettings::reload();
    const bool handled = QApplication::event(event);
    for (QWidget* window : topLevelWidgets()) window->update();
    return handled;
}
