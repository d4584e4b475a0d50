/*
 * Saves, loads and encodes produced pages in a binary report format: a fixed header of magic,
 * format version, payload length and a CRC-16 of the payload, then a QDataStream payload of paper
 * size, document name and pages. ReportFileWriter writes a zeroed header, streams each page
 * through write(), which keeps length and checksum, and finish() goes back to fill the header in.
 * readReport checks magic, version, size and the checksum over the whole payload before
 * PayloadReader decodes it. Every count and string length is bounded before memory is taken for
 * it.
 */
#include "report_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <limits>

#include "private_output.h"
#include "report_error.h"
#include "report_texts.h"

namespace report {

namespace {

constexpr char kMagic[] = "NFREPORT";
constexpr int kMagicLength = 8;
// 2: texts carry whether they are drawn condensed; 3: no page count ahead of the pages; 4: the
// document's name after the paper.
constexpr quint32 kFormatVersion = 4;
// Magic, version (quint32), payload length (quint64) and checksum (quint16): 8 + 4 + 8 + 2 = 22
// bytes.
constexpr int kHeaderLength = kMagicLength + 4 + 8 + 2;
// Pinned so the encoding of strings and numbers does not follow the Qt release the program runs
// on.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// Many times the largest invoice this program lays out; a loaded report is held in memory.
constexpr qint64 kLargestFile = qint64(256) << 20;
// A paper side beyond this (two metres) makes a file damaged and the writer refuse it.
constexpr Length kLargestPaper = mm(2000);
// The checksum pass reads the payload 1 MiB at a time, so a file is never held whole in memory
// just for it.
constexpr qint64 kChecksumChunk = 1 << 20;

// CRC-16 of ISO 3309 (qChecksum's), fed piece by piece: start from kChecksumStart, and the
// checksum is the complement of the running value.
constexpr quint16 kChecksumStart = 0xffff;

// Feeding chunks one after another gives the same running value as feeding them joined, which lets
// the reader check 1 MiB at a time and the writer checksum page by page.
quint16 addToChecksum(quint16 running, const char* data, qint64 length) {
    // Built once, on the first call, as a function-local static.
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (int n = 0; n < 256; ++n) {
            quint16 c = static_cast<quint16>(n);
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? static_cast<quint16>((c >> 1) ^ 0x8408) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (qint64 i = 0; i < length; ++i)
        running = static_cast<quint16>((running >> 8) ^ table[(running ^ static_cast<quint8>(data[i])) & 0xff]);
    return running;
}

// Thrown inside decoding; turned into the damaged-file message.
struct Damaged {};

void writeArea(QDataStream& out, const Area& a) { out << a.left << a.top << a.width << a.height; }

// Field order here is the order PayloadReader::page() reads; changing one needs the other and a
// new kFormatVersion. Enums go out as quint8, numbers as qint32.
void writePage(QDataStream& out, const Page& page) {
    out << quint32(page.bands.size());
    for (const PlacedBand& band : page.bands)
        out << quint8(band.kind) << qint32(band.top) << qint32(band.height);
    out << quint32(page.items.size());
    for (const Primitive& item : page.items) {
        out << quint8(item.kind) << qint32(item.band);
        writeArea(out, item.area);
        writeArea(out, item.clip);
        out << item.text << item.font.family << item.font.pointSize << quint8(item.alignment)
            << qint32(item.line) << qint32(item.textWidth) << quint8(item.condensed);
    }
}

// Coordinates and sizes whose sums stay far inside a Length.
constexpr Length kFarthest = 1 << 29;

// With places and sizes at most 2^29 apart from zero, a sum such as left + width stays at most
// 2^30.
bool validPlace(Length at) { return at >= -kFarthest && at <= kFarthest; }

bool validSize(Length size) { return size >= 0 && size <= kFarthest; }

bool validArea(const Area& a) {
    return validPlace(a.left) && validPlace(a.top) && validSize(a.width) && validSize(a.height);
}

bool validPaper(Length width, Length height) {
    return width > 0 && height > 0 && width <= kLargestPaper && height <= kLargestPaper;
}

// Reads the payload from a device positioned just after the header.
class PayloadReader {
public:
    // The stream reads the device directly, so the device's bytesAvailable() tells how much
    // payload is left.
    PayloadReader(QIODevice& device, quint32 version) : in_(&device), version_(version) {
        in_.setVersion(kStreamVersion);
    }

    // The version picks the layout: below 4 no name follows the paper, below 3 a page count
    // precedes the pages, and from 3 pages simply run to the end of the payload.
    ReportDocument read() {
        ReportDocument document;
        document.paperWidth = number();
        document.paperHeight = number();
        if (!validPaper(document.paperWidth, document.paperHeight)) throw Damaged{};
        if (version_ >= 4) document.name = text(kLongestDocumentName);
        if (version_ < 3) {
            // Each page takes at least 8 bytes, its band count and item count.
            const quint32 pageCount = count(8, std::numeric_limits<quint32>::max());
            for (quint32 p = 0; p < pageCount; ++p) document.pages.push_back(page());
        } else {
            while (!in_.atEnd()) document.pages.push_back(page());
        }
        // Bytes left over after the last counted page, which only a version below 3 can leave,
        // mark the file damaged.
        if (!in_.atEnd()) throw Damaged{};
        return document;
    }

    Page page() {
        Page page;
        // A band takes 9 bytes: kind 1, top 4, height 4.
        const quint32 bandCount = count(9, kMostBandsPerPage);
        for (quint32 b = 0; b < bandCount; ++b) {
            PlacedBand band;
            band.kind = enumerated<BandKind>(kBandKindCount);
            band.top = number();
            band.height = number();
            page.bands.push_back(band);
        }
        const quint32 itemCount = count(50, kMostItemsPerPage);
        for (quint32 i = 0; i < itemCount; ++i) {
            Primitive item;
            item.kind = enumerated<Primitive::Kind>(3);
            item.band = number();
            item.area = area();
            item.clip = area();
            item.text = text(kLongestText);
            item.font.family = text(kLongestFontFamily);
            // The point size is read with the stream's own operator for its type, then the stream
            // status is checked.
            in_ >> item.font.pointSize;
            checked();
            item.alignment = enumerated<BoxAlignment>(3);
            item.line = number();
            item.textWidth = number();
            // Files below version 2 carry no condensed byte; their texts stay uncondensed.
            if (version_ >= 2) item.condensed = enumerated<quint8>(2) != 0;
            page.items.push_back(std::move(item));
        }
        // Catches what single reads let through: band indexes out of range, places or sizes past
        // kFarthest, point sizes outside (0, 1000).
        if (!withinFileLimits(page)) throw Damaged{};
        return page;
    }

private:
    // QDataStream sets a status instead of throwing on a short read, so each read checks it and
    // decoding stops at the first failure.
    void checked() {
        if (in_.status() != QDataStream::Ok) throw Damaged{};
    }
    qint32 number() {
        qint32 value = 0;
        in_ >> value;
        checked();
        return value;
    }
    Area area() {
        Area a;
        a.left = number();
        a.top = number();
        a.width = number();
        a.height = number();
        return a;
    }
    // A count can't promise more elements than the rest of the file holds (each at least
    // `smallest` bytes), nor more than a page may hold.
    quint32 count(qint64 smallest, quint32 most) {
        quint32 value = 0;
        in_ >> value;
        checked();
        // Example: with 1000 bytes left and smallest 50, any count above 20 is refused before a
        // vector grows for it.
        if (value > most || value > in_.device()->bytesAvailable() / smallest) throw Damaged{};
        return value;
    }
    // A QDataStream string (its length in bytes, then UTF-16), its length checked first.
    QString text(int longest) {
        quint32 bytes = 0;
        in_ >> bytes;
        checked();
        // QDataStream's mark for a null string.
        if (bytes == 0xffffffff) return QString();
        // UTF-16 needs an even byte count; with longest 32768 at most 65536 bytes pass, and they
        // must also still be in the device.
        if (bytes % 2 != 0 || bytes / 2 > quint32(longest) || bytes > in_.device()->bytesAvailable())
            throw Damaged{};
        // Reads the raw UTF-16 straight into the string, then swaps each unit from the stream's
        // big-endian order to the host's.
        QString value(static_cast<qsizetype>(bytes / 2), Qt::Uninitialized);
        if (in_.readRawData(reinterpret_cast<char*>(value.data()), static_cast<int>(bytes)) != int(bytes))
            throw Damaged{};
        for (QChar& c : value) c = QChar(qFromBigEndian(c.unicode()));
        return value;
    }
    template <class Enum>
    Enum enumerated(int valueCount) {
        quint8 value = 0;
        in_ >> value;
        checked();
        // valueCount is the number of accepted values; any byte at or above it is damage.
        if (value >= valueCount) throw Damaged{};
        return static_cast<Enum>(value);
    }

    QDataStream in_;
    quint32 version_;
};

// Reads a whole report from `device`, open for reading at its start; `name` is used in messages.
ReportDocument readReport(QIODevice& device, const QString& name) {
    const qint64 size = device.size();
    // Magic is checked before size, so a short file of another kind is called foreign, not
    // damaged.
    const QByteArray magic = device.read(kMagicLength);
    if (magic != QByteArray(kMagic, kMagicLength)) throw ReportError(texts::fileForeign.arg(name));
    if (size < kHeaderLength) throw ReportError(texts::fileDamaged.arg(name));

    QDataStream header(device.read(kHeaderLength - kMagicLength));
    quint32 version = 0;
    quint64 payloadLength = 0;
    quint16 checksum = 0;
    header >> version >> payloadLength >> checksum;
    // A newer version is reported as such before any other check, since its layout may differ.
    if (version > kFormatVersion) throw ReportError(texts::fileTooNew.arg(name));
    // Size is capped because a loaded document is held in memory; the header's payload length must
    // match the bytes after the header exactly.
    if (version == 0 || size > kLargestFile || payloadLength != quint64(size - kHeaderLength))
        throw ReportError(texts::fileDamaged.arg(name));

    quint16 running = kChecksumStart;
    QByteArray chunk;
    // An empty read before the claimed length is reached means the device ran short; it ends the
    // loop as damage.
    for (qint64 left = qint64(payloadLength); left > 0; left -= chunk.size()) {
        chunk = device.read(std::min(left, kChecksumChunk));
        if (chunk.isEmpty()) throw ReportError(texts::fileDamaged.arg(name));
        running = addToChecksum(running, chunk.constData(), chunk.size());
    }
    // The stored checksum is the complement; after the check, the read position goes back to the
    // end of the header, since the checksum pass consumed the payload.
    if (quint16(~running) != checksum || !device.seek(kHeaderLength))
        throw ReportError(texts::fileDamaged.arg(name));
    // A Damaged from anywhere in decoding becomes one user message naming the file.
    try {
        return PayloadReader(device, version).read();
    } catch (const Damaged&) {
        throw ReportError(texts::fileDamaged.arg(name));
    }
}

}  // namespace

// Shared by reader and writer, so the writer refuses any page the reader would call damaged; a
// band index of -1 is accepted.
bool withinFileLimits(const Page& page) {
    if (page.bands.size() > std::size_t(kMostBandsPerPage) || page.items.size() > std::size_t(kMostItemsPerPage))
        return false;
    for (const PlacedBand& band : page.bands)
        if (!validPlace(band.top) || !validSize(band.height)) return false;
    const int bandCount = static_cast<int>(page.bands.size());
    for (const Primitive& item : page.items) {
        if (item.band < -1 || item.band >= bandCount || !validArea(item.area) || !validArea(item.clip) ||
            !validSize(item.textWidth) || item.text.size() > kLongestText ||
            item.font.family.size() > kLongestFontFamily ||
            !(item.font.pointSize > 0 && item.font.pointSize < 1000))
            return false;
    }
    return true;
}

ReportFileWriter::ReportFileWriter(QIODevice& device, Length paperWidth, Length paperHeight,
                                   const QString& documentName, const QString& name)
    : device_(device), name_(name) {
    // Checked before anything is written, so a refused document leaves the device untouched.
    if (!validPaper(paperWidth, paperHeight) || documentName.size() > kLongestDocumentName)
        throw ReportError(texts::fileTooLarge.arg(name_));
    // A zeroed header holds its place; finish() overwrites it once length and checksum are known.
    if (device_.write(QByteArray(kHeaderLength, '\0')) != kHeaderLength)
        throw ReportError(texts::fileUnwritable.arg(name_, device_.errorString()));
    QByteArray paper;
    QDataStream out(&paper, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Paper and name go through write(), so they count towards payload length and checksum like
    // the pages.
    out << qint32(paperWidth) << qint32(paperHeight) << documentName;
    write(paper);
}

void ReportFileWriter::write(const QByteArray& bytes) {
    if (device_.write(bytes) != bytes.size())
        throw ReportError(texts::fileUnwritable.arg(name_, device_.errorString()));
    payloadLength_ += quint64(bytes.size());
    // The size check runs after each chunk is written; the error stops the save before any commit,
    // so the target is not replaced.
    if (payloadLength_ + kHeaderLength > quint64(kLargestFile))
        throw ReportError(texts::fileTooLarge.arg(name_));
    checksum_ = addToChecksum(checksum_, bytes.constData(), bytes.size());
}

void ReportFileWriter::pageFinished(Page&& page) {
    // Counted even when the page is refused below.
    ++pages_;
    if (!withinFileLimits(page)) throw ReportError(texts::fileTooLarge.arg(name_));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    writePage(out, page);
    write(bytes);
}

// Must follow the last page, since the header covers every payload byte written so far; seeking
// back to the old end leaves the device positioned after the payload.
void ReportFileWriter::finish() {
    QByteArray header(kMagic, kMagicLength);
    QDataStream out(&header, QIODevice::Append);
    // The complement of the running CRC, as readReport compares it.
    out << kFormatVersion << payloadLength_ << quint16(~checksum_);
    const qint64 end = device_.pos();
    if (!device_.seek(0) || device_.write(header) != kHeaderLength || !device_.seek(end))
        throw ReportError(texts::fileUnwritable.arg(name_, device_.errorString()));
}

void saveReportFile(const ReportDocument& document, const QString& path) {
    saveReportPages(document.paperWidth, document.paperHeight, document.name,
                    [&document](PageSink& sink) {
                        for (const Page& page : document.pages) sink.pageFinished(Page(page));
                    },
                    path);
}

void saveReportPages(Length paperWidth, Length paperHeight, const QString& documentName,
                     const std::function<void(PageSink&)>& writePages, const QString& path) {
    // PrivateOutput comes first, so a new path exists as 0600 before QSaveFile opens it. If
    // anything below throws, the uncommitted QSaveFile discards its writing and output removes the
    // empty file it made.
    PrivateOutput output(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(texts::fileUnwritable.arg(path, file.errorString()));
    ReportFileWriter writer(file, paperWidth, paperHeight, documentName, path);
    writePages(writer);
    writer.finish();
    if (!file.commit()) throw ReportError(texts::fileUnwritable.arg(path, file.errorString()));
    // Only once the file is committed is it kept.
    output.keep();
}

ReportDocument loadReportFile(const QString& path) {
    if (!QFileInfo::exists(path)) throw ReportError(texts::fileMissing.arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(texts::fileUnreadable.arg(path, file.errorString()));
    return readReport(file, path);
}

QByteArray encodeReport(const ReportDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Empty name: messages from an in-memory encode name no file.
    ReportFileWriter writer(buffer, document.paperWidth, document.paperHeight, document.name, QString());
    for (const Page& page : document.pages) writer.pageFinished(Page(page));
    writer.finish();
    return bytes;
}

ReportDocument decodeReport(const QByteArray& bytes, const QString& name) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readReport(buffer, name);
}

// A page alone, in the payload encoding, with no header or checksum.
QByteArray encodePage(const Page& page) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    writePage(out, page);
    return bytes;
}

Page decodePage(const QByteArray& bytes, const QString& name) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        // Decoded as the current version; any byte after the page is damage.
        Page page = PayloadReader(buffer, kFormatVersion).page();
        if (!buffer.atEnd()) throw Damaged{};
        return page;
    } catch (const Damaged&) {
        throw ReportError(texts::fileDamaged.arg(name));
    }
}

}  // namespace report
