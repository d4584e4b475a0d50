/*
 * Writes pages to a PDF as a producer hands them over. The constructor opens a QSaveFile, sets up
 * a QPdfWriter sized to the paper with no margins, and begins a painter on it. Each pageFinished
 * paints one page with the shared PagePainter. commit() ends the painter and replaces the target;
 * without it, the destructor leaves the target as it was.
 */
#include "pdf_export.h"

#include <QPageSize>
#include <QPdfWriter>

#include "report_error.h"
#include "report_texts.h"

namespace report {

namespace {

// Dots per inch of the PDF device; pagedDeviceScale turns this into device pixels per hundredth of
// a millimetre.
constexpr int kPdfResolution = 1200;

}  // namespace

PdfFile::PdfFile(const QString& path, Length paperWidth, Length paperHeight, const QString& title)
    : path_(path), output_(path), file_(path) {
    if (!file_.open(QIODevice::WriteOnly))
        throw ReportError(texts::fileUnwritable.arg(path_, file_.errorString()));
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(kPdfResolution);
    writer_->setTitle(title);
    writer_->setCreator(kPdfCreator);
    writer_->setPageSize(
        QPageSize(QSizeF(paperWidth / 100.0, paperHeight / 100.0), QPageSize::Millimeter));
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!painter_.begin(writer_.get()))
        throw ReportError(texts::fileUnwritable.arg(path_, file_.errorString()));
    pagePainter_ = std::make_unique<PagePainter>(painter_);
    scale_ = pagedDeviceScale(*writer_);
}

PdfFile::~PdfFile() {
    if (painter_.isActive()) painter_.end();
}

void PdfFile::pageFinished(Page&& page) {
    if (pages_++ > 0) writer_->newPage();
    pagePainter_->paint(page, scale_);
}

void PdfFile::commit() {
    if (!painter_.end() || !file_.commit())
        throw ReportError(texts::fileUnwritable.arg(path_, file_.errorString()));
    output_.keep();
}

void savePdfFile(const ReportDocument& document, const QString& path) {
    PdfFile file(path, document.paperWidth, document.paperHeight, document.name);
    for (const Page& page : document.pages) file.pageFinished(Page(page));
    file.commit();
}

}  // namespace report
