#pragma once
// Produced pages as plain text: each band's texts on one line (a wrapped box adds lines),
// placed in columns of 2 mm by their position from the band's left edge; pages separated by a
// form feed. No glyph is measured, and a line is never longer than its texts and a page's
// width of blanks, so the text stays in proportion to the pages.

#include <QSaveFile>
#include <QString>

#include "display_list.h"
#include "private_output.h"
#include "report_producer.h"

namespace report {

QString pageText(const Page& page);  // its lines, each ended by '\n'
QString documentText(const ReportDocument& document);

// A text file written in UTF-8 page by page as pages arrive, holding none of them. The file is
// replaced only by commit(). Throws ReportError.
class TextFile : public PageSink {
public:
    explicit TextFile(const QString& path);

    void pageFinished(Page&& page) override;
    void commit();
    int pageCount() const { return pages_; }

private:
    void failed();

    QString path_;
    PrivateOutput output_;
    QSaveFile file_;
    int pages_ = 0;
};

// Throws ReportError. The file is replaced only when fully written.
void saveTextFile(const ReportDocument& document, const QString& path);

}  // namespace report
