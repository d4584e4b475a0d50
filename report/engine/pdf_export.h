#pragma once
// Produced pages as a PDF file, drawn by the same routine as the preview and the printer.

#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <memory>

#include "display_list.h"
#include "page_painter.h"
#include "private_output.h"
#include "report_producer.h"

class QPdfWriter;

namespace report {

// The program that made a PDF, as its Creator says; print jobs carry it too.
inline const QString kPdfCreator = QStringLiteral("notafiscal");

// A PDF file written page by page as pages arrive, holding none of them. The file is replaced
// only by commit(), once every page was written. Its Title is `title`. Throws ReportError.
class PdfFile : public PageSink {
public:
    PdfFile(const QString& path, Length paperWidth, Length paperHeight, const QString& title);
    ~PdfFile() override;

    void pageFinished(Page&& page) override;
    void commit();
    int pageCount() const { return pages_; }

private:
    QString path_;
    PrivateOutput output_;
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::unique_ptr<PagePainter> pagePainter_;
    double scale_ = 1;
    int pages_ = 0;
};

// Titled with the document's name. Throws ReportError. The file is replaced only when fully
// written.
void savePdfFile(const ReportDocument& document, const QString& path);

}  // namespace report
