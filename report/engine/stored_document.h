#pragma once
// A produced document whose pages wait in a temporary file, each read back when it is asked
// for: a preview of thousands of pages costs the file's pages, not the process's memory. Where
// no temporary file can be made the pages are kept in memory, encoded as a report file holds
// them.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <vector>

#include "display_list.h"
#include "report_producer.h"

namespace report {

class StoredDocument {
public:
    StoredDocument();
    ~StoredDocument();
    StoredDocument(StoredDocument&&) noexcept;
    StoredDocument& operator=(StoredDocument&&) noexcept;

    Length paperWidth = mm(215.9);
    Length paperHeight = mm(279.4);
    QString name;  // as ReportDocument::name

    int pageCount() const { return static_cast<int>(starts_.size()); }
    void addPage(const Page& page);  // ReportError when the file cannot be written
    Page page(int index) const;      // requires 0 <= index < pageCount(); ReportError
    void clearPages();
    void writeTo(PageSink& sink) const;  // every page, in order

    // The whole document in memory, and a document made from one.
    ReportDocument whole() const;
    void assign(const ReportDocument& document);

private:
    void open();

    std::unique_ptr<QTemporaryFile> file_;  // none: the pages are in memory_
    QByteArray memory_;
    std::vector<qint64> starts_;  // where each page begins
    qint64 end_ = 0;
};

}  // namespace report
