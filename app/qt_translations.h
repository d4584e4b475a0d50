#pragma once
// The user's language for Qt's own dialogs (print, page setup, file), from the translations Qt
// ships (Debian qt6-translations-l10n), and for the report preview's controls, from the
// program's own translation carried inside it. No other text of the system goes through a
// translator, so captions, messages and the buttons the system names stay exactly as they
// are. Both follow QLocale(): the user's locale unless a default was set.

class QCoreApplication;
class QTranslator;

// Installs Qt's translation for the user's locale (owned by the application), where one
// exists; nullptr when none was found.
QTranslator* installQtTranslations(QCoreApplication& application);

// Installs the program's translation of the preview for the user's locale (owned by the
// application); nullptr when the program has none for it, and the preview speaks English.
QTranslator* installPreviewTranslations(QCoreApplication& application);
