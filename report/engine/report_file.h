#pragma once
// Report files: produced pages saved as they are, to be loaded and shown or printed again.
//
// Layout: the 8 bytes "NFREPORT", the format version (32 bits), the payload's length (64 bits)
// and its CRC-16 checksum (16 bits), all big-endian, then the payload in a QDataStream of Qt
// 6.0: the paper's width and height, the document's name (from format 4; earlier files load
// without one), then the pages to the end (format 2 counted them first).
// The header and the file's size are checked before the payload is read; no count or length in
// the file makes the loader allocate more than the rest of the file could hold, and a page
// beyond the limits of display_list.h is refused. A file that is foreign, truncated, damaged,
// too large or newer is refused with a message and nothing is loaded.

#include <QByteArray>
#include <QString>
#include <functional>

#include "display_list.h"
#include "report_producer.h"

class QIODevice;

namespace report {

inline const QString kReportFileSuffix = QStringLiteral("nfr");

// A report file written page by page onto a seekable device, holding none of the pages; the
// header is completed by finish(). A page its loader would refuse is not written: the writer
// throws ReportError naming `name` instead.
class ReportFileWriter : public PageSink {
public:
    ReportFileWriter(QIODevice& device, Length paperWidth, Length paperHeight,
                     const QString& documentName, const QString& name);

    void pageFinished(Page&& page) override;
    void finish();

private:
    void write(const QByteArray& bytes);

    QIODevice& device_;
    QString name_;
    int pages_ = 0;
    quint64 payloadLength_ = 0;
    quint16 checksum_ = 0xffff;  // running, complemented when written
};

// Both throw ReportError with a message naming `path`. Saving replaces the file only when the
// whole report was written.
void saveReportFile(const ReportDocument& document, const QString& path);
// The same from pages that `writePages` hands to the sink it is given, in order.
void saveReportPages(Length paperWidth, Length paperHeight, const QString& documentName,
                     const std::function<void(PageSink&)>& writePages, const QString& path);
ReportDocument loadReportFile(const QString& path);

// The file's bytes, and the document read back from them; `name` is used in messages.
QByteArray encodeReport(const ReportDocument& document);
ReportDocument decodeReport(const QByteArray& bytes, const QString& name);

// One page as a report file holds it, and read back; a page that does not read back whole
// throws ReportError (the damaged-file message naming `name`).
QByteArray encodePage(const Page& page);
Page decodePage(const QByteArray& bytes, const QString& name);

// Whether `page` keeps within what a report file may hold.
bool withinFileLimits(const Page& page);

}  // namespace report
