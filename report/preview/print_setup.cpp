#include "print_setup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include "preview_texts.h"

namespace report {

namespace {

// Where a printer sends the pages: a queue, or a PDF file.
struct Destination {
    QPrinter::OutputFormat format;
    QString printerName, fileName;

    static Destination of(const QPrinter& printer) {
        return {printer.outputFormat(), printer.printerName(), printer.outputFileName()};
    }
    bool toFile() const { return format == QPrinter::PdfFormat; }
    void restore(QPrinter& printer) const {
        printer.setOutputFormat(format);
        if (toFile())
            printer.setOutputFileName(fileName);
        else
            printer.setPrinterName(printerName);
    }
};

// Qt's print dialog, opened on the printer in effect and with a button that confirms. The
// dialog fills its widgets as it shows, and where a queue exists it opens on a queue and sets
// the printer to it even when the report prints to a file: confirming it unchanged would switch
// the report to paper. So after it has shown, a report printing to a file has the dialog's last
// printer, "Print to File (PDF)", chosen with its file name (the children are found by the
// names Qt gives them), and a cancelled dialog leaves the destination as it was.
//
// The button reads as confirming the settings, not "Print": the preview has a Print button of
// its own, and the choices made here stay for every later print, so a user who opens the setup
// only to change the copies must not get a print from it.
class SetupDialog : public QPrintDialog {
public:
    SetupDialog(QPrinter& printer, const Destination& inEffect, QWidget* parent)
        : QPrintDialog(&printer, parent), inEffect_(inEffect) {}

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible) return;
        if (inEffect_.toFile()) chooseFile();
        if (auto buttons = findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(texts::printerSetupOk);
    }

private:
    void chooseFile() {
        auto printers = findChild<QComboBox*>(QStringLiteral("printers"));
        auto fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !fileName || printers->count() == 0) return;
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(inEffect_.fileName);
    }

    const Destination inEffect_;
};

}  // namespace

void runPrintSetup(QPrinter& printer, QWidget* parent, int pageCount) {
    const Destination inEffect = Destination::of(printer);
    SetupDialog dialog(printer, inEffect, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, std::max(pageCount, 1));
    if (dialog.exec() != QDialog::Accepted) inEffect.restore(printer);
}

}  // namespace report
