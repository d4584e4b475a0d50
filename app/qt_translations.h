#pragma once
// Qt's own dialogs (print, page setup, file) in the user's language, from the translations Qt
// ships (Debian qt6-translations-l10n). The system's own texts never go through a translator,
// so captions, messages and the buttons the system names stay exactly as they are.

class QCoreApplication;
class QTranslator;

// Installs Qt's translation for the user's locale (owned by the application), where one
// exists; nullptr when none was found.
QTranslator* installQtTranslations(QCoreApplication& application);
