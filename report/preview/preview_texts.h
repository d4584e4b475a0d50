#pragma once
// The user-visible texts of the report's preview window and printing.

#include <QString>

namespace report::texts {

// Preview window.
inline const QString zoomToFit = QStringLiteral("Zoom to fit");
inline const QString zoom100 = QStringLiteral("100 %");
inline const QString zoomPageWidth = QStringLiteral("Page width");
inline const QString firstPage = QStringLiteral("First page");
inline const QString previousPage = QStringLiteral("Previous page");
inline const QString nextPage = QStringLiteral("Next page");
inline const QString lastPage = QStringLiteral("Last page");
inline const QString printerSetup = QStringLiteral("Printer setup");
inline const QString print = QStringLiteral("Print");
inline const QString save = QStringLiteral("Save");
inline const QString load = QStringLiteral("Load");
inline const QString close = QStringLiteral("Close");
inline const QString pageOfPages = QStringLiteral("Page %1 of %2");

// File dialogs.
inline const QString saveCaption = QStringLiteral("Save report");
inline const QString loadCaption = QStringLiteral("Load report");
inline const QString reportFilter = QStringLiteral("Report files (*.nfr)");
inline const QString textFilter = QStringLiteral("Text files (*.txt)");
inline const QString pdfFilter = QStringLiteral("PDF files (*.pdf)");

// Printing.
inline const QString printingCaption = QStringLiteral("Printing");
inline const QString printingPage = QStringLiteral("Printing page %1");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString printerUnavailable = QStringLiteral("The printer cannot be used");

// Printer setup: its button confirms the settings.
inline const QString printerSetupOk = QStringLiteral("OK");

}  // namespace report::texts
