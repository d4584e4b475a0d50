/*
 * Keeps each page encoded as a report file holds it, appended to a temporary file or, when none
 * opens, to a byte array. starts_ records where each page begins and end_ where the next will, so
 * a page's bytes run from its start to the next page's start. Every read decodes the page anew.
 */
#include "stored_document.h"

#include <QDir>

#include "report_error.h"
#include "report_file.h"
#include "report_texts.h"

namespace report {

namespace {
const QString kFileName = QStringLiteral("temporary pages");  // in messages
}

StoredDocument::StoredDocument() { open(); }

StoredDocument::~StoredDocument() = default;
StoredDocument::StoredDocument(StoredDocument&&) noexcept = default;
StoredDocument& StoredDocument::operator=(StoredDocument&&) noexcept = default;

void StoredDocument::open() {
    file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/notafiscal-pages-XXXXXX"));
    // A temporary file that fails to open is dropped, and from then on the pages go to memory_.
    if (!file_->open()) file_.reset();
    memory_.clear();
    starts_.clear();
    end_ = 0;
}

void StoredDocument::addPage(const Page& page) {
    const QByteArray bytes = encodePage(page);
    if (file_) {
        // Seeks to end_ on every write because reading a page moves the file's position.
        if (!file_->seek(end_) || file_->write(bytes) != bytes.size())
            throw ReportError(texts::fileUnwritable.arg(kFileName, file_->errorString()));
    } else {
        memory_.append(bytes);
    }
    starts_.push_back(end_);
    end_ += bytes.size();
}

Page StoredDocument::page(int index) const {
    const qint64 start = starts_.at(static_cast<std::size_t>(index));
    // The last page ends at end_: starts 0 and 120 with end_ 300 give page 1 the bytes 120 to 300.
    const qint64 end = index + 1 < pageCount() ? starts_[static_cast<std::size_t>(index) + 1] : end_;
    if (!file_) return decodePage(memory_.mid(start, end - start), kFileName);
    QByteArray bytes;
    if (file_->seek(start)) bytes = file_->read(end - start);
    if (bytes.size() != end - start)
        throw ReportError(texts::fileUnreadable.arg(kFileName, file_->errorString()));
    return decodePage(bytes, kFileName);
}

// A fresh temporary file replaces the old one, and the page offsets start over.
void StoredDocument::clearPages() { open(); }

void StoredDocument::writeTo(PageSink& sink) const {
    for (int p = 0; p < pageCount(); ++p) sink.pageFinished(page(p));
}

ReportDocument StoredDocument::whole() const {
    ReportDocument document{paperWidth, paperHeight, {}, name};
    for (int p = 0; p < pageCount(); ++p) document.pages.push_back(page(p));
    return document;
}

void StoredDocument::assign(const ReportDocument& document) {
    clearPages();
    paperWidth = document.paperWidth;
    paperHeight = document.paperHeight;
    name = document.name;
    for (const Page& page : document.pages) addPage(page);
}

}  // namespace report
