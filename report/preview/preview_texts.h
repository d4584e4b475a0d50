#pragma once
// The user-visible texts of the report's preview window and printing.
//
// The preview's controls and the printing window speak the user's language: their English
// texts are the source texts, looked up under the context "Preview" in the program's
// translation (translations/notafiscal_<language>.ts beside this file). The error messages stay
// as they are in every language.

#include <QCoreApplication>
#include <QString>

namespace report::texts {

// Preview window.
inline QString zoomToFit() { return QCoreApplication::translate("Preview", "Zoom to fit"); }
inline QString zoom100() { return QCoreApplication::translate("Preview", "100 %"); }
inline QString zoomPageWidth() { return QCoreApplication::translate("Preview", "Page width"); }
inline QString firstPage() { return QCoreApplication::translate("Preview", "First page"); }
inline QString previousPage() { return QCoreApplication::translate("Preview", "Previous page"); }
inline QString nextPage() { return QCoreApplication::translate("Preview", "Next page"); }
inline QString lastPage() { return QCoreApplication::translate("Preview", "Last page"); }
inline QString printerSetup() { return QCoreApplication::translate("Preview", "Printer setup"); }
inline QString print() { return QCoreApplication::translate("Preview", "Print"); }
inline QString save() { return QCoreApplication::translate("Preview", "Save"); }
inline QString load() { return QCoreApplication::translate("Preview", "Load"); }
inline QString close() { return QCoreApplication::translate("Preview", "Close"); }
inline QString pageOfPages() { return QCoreApplication::translate("Preview", "Page %1 of %2"); }

// File dialogs. A translated filter keeps its pattern in parentheses.
inline QString saveCaption() { return QCoreApplication::translate("Preview", "Save report"); }
inline QString loadCaption() { return QCoreApplication::translate("Preview", "Load report"); }
inline QString reportFilter() {
    return QCoreApplication::translate("Preview", "Report files (*.nfr)");
}
inline QString textFilter() { return QCoreApplication::translate("Preview", "Text files (*.txt)"); }
inline QString pdfFilter() { return QCoreApplication::translate("Preview", "PDF files (*.pdf)"); }

// Printing.
inline QString printingCaption() { return QCoreApplication::translate("Preview", "Printing"); }
inline QString printingPage() { return QCoreApplication::translate("Preview", "Printing page %1"); }
inline QString cancel() { return QCoreApplication::translate("Preview", "Cancel"); }
inline const QString printerUnavailable = QStringLiteral("The printer cannot be used");

// Printer setup: its button confirms the settings.
inline const QString printerSetupOk = QStringLiteral("OK");

}  // namespace report::texts
