// Report files: what was saved loads back page for page; anything else is refused with a
// message naming the file.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <algorithm>
#include <functional>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "report_error.h"
#include "report_file.h"
#include "report_producer.h"
#include "text_export.h"

using namespace report;
using namespace report_testing;

namespace {

// Two pages; the last line's total is drawn condensed.
ReportDocument twoPageInvoice() {
    // From the paging cases, a first page holds 39 detail lines, so 45 items give 39 lines on page
    // 1 and 6 on page 2. The quantity 2147483647 makes that last line's total wider than its box.
    std::vector<Item> items = manyItems(44);
    items.push_back({2147483647, "Clipe", 1000});
    InvoiceRows rows(3, items);
    return produceDocument(invoiceLayout(), rows, {{kTotalBoxName, &writeInvoiceTotal}});
}

// An ASSERT in a void helper only returns from the helper, so the test calling it goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ReportFile, LoadsBackTheSamePages) {
    QTemporaryDir dir;
    const QString path = dir.filePath("invoice.nfr");
    const ReportDocument saved = twoPageInvoice();
    ASSERT_EQ(saved.pages.size(), 2u);
    // This checks that the saved pages really hold a condensed item, so the round trip covers that
    // flag.
    ASSERT_TRUE(std::any_of(saved.pages[1].items.begin(), saved.pages[1].items.end(),
                            [](const Primitive& item) { return item.condensed; }));

    saveReportFile(saved, path);
    const ReportDocument loaded = loadReportFile(path);

    // Both the whole document and its text export must compare equal after loading.
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(documentText(loaded), documentText(saved));
}

struct BadFile {
    const char* what;  // also the case's name
    // When bytes is set, it receives the encoding of a sound two-page invoice and returns the
    // file's contents, so a mutation starts from a valid file.
    std::function<QByteArray(const QByteArray& good)> bytes;  // null: no file at all
    // %1 in message is replaced by the file's path before comparing.
    const char* message;
};

class UnreadableFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableFile, IsRefusedWithAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.nfr");
    // With no bytes function, no file is written, which gives the missing-file case.
    if (GetParam().bytes) writeFile(path, GetParam().bytes(encodeReport(twoPageInvoice())));
    try {
        loadReportFile(path);
        FAIL() << "loaded " << GetParam().what;
    } catch (const ReportError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(GetParam().message).arg(path));
    }
}

// A report file around a payload written here, with a sound header and checksum.
QByteArray withPayload(const std::function<void(QDataStream&)>& write, quint32 version = 3) {
    // The payload is written with QDataStream version Qt_6_0. The header is the 8 magic bytes, a
    // quint32 format version, a quint64 payload size and a quint16 checksum, 22 bytes in all. The
    // version defaults to 3; some cases pass 2 or 4.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        write(out);
    }
    QByteArray bytes("NFREPORT");
    // Append mode places the header fields after the magic bytes instead of overwriting them.
    QDataStream header(&bytes, QIODevice::Append);
    header << version << quint64(payload.size()) << quint16(qChecksum(QByteArrayView(payload)));
    return bytes + payload;
}

// The paper's two qint32 sizes, in the order the loader reads them; PaperTwentyMetresWide changes
// only the first.
void letterPaper(QDataStream& out) { out << qint32(21590) << qint32(27940); }

// One page of one band holding `items` texts written by `item`.
QByteArray onePage(int items, const std::function<void(QDataStream&)>& item) {
    return withPayload([&](QDataStream& out) {
        letterPaper(out);
        // A band count of 1, then one band: its kind, Detail, and two qint32 lengths.
        out << quint32(1) << quint8(BandKind::Detail) << qint32(1000) << qint32(582);
        out << quint32(items);
        for (int i = 0; i < items; ++i) item(out);
    });
}

// A text item: its kind and band, area, clip, text, font, alignment, line, width, condensed.
void textItem(QDataStream& out, const QString& text, qint32 left = 1000, qint32 width = 500) {
    // The area and the clip are written with the same four values. textWidth equals width, and
    // condensed, alignment and line are 0.
    out << quint8(Primitive::Kind::Text) << qint32(0) << left << qint32(1000) << width << qint32(450)
        << left << qint32(1000) << width << qint32(450) << text << QString("Arial") << 10.0
        << quint8(0) << qint32(0) << width << quint8(0);
}

// A report file keeps the name its pages print under; a file of the format before names has
// none and still loads.
TEST(ReportFile, KeepsTheDocumentsNameAndLoadsOlderFilesWithout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("invoice.nfr");
    ReportDocument saved = twoPageInvoice();
    saved.name = "Nota Fiscal 3";
    saveReportFile(saved, path);
    EXPECT_EQ(loadReportFile(path), saved);

    // onePage writes format version 3, which carries no name field, so the decoded name must be
    // empty.
    const ReportDocument older =
        decodeReport(onePage(1, [](QDataStream& out) { textItem(out, "1"); }), "older.nfr");
    EXPECT_EQ(older.name, "");
    ASSERT_EQ(older.pages.size(), 1u);
    EXPECT_EQ(older.pages[0].texts(), QStringList{"1"});
}

QByteArray flipOneByte(QByteArray bytes) {
    // XOR with a nonzero byte always changes that byte. For any file over 44 bytes, the middle
    // byte lies past the 22-byte header, inside the checksummed payload.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    return bytes;
}

QByteArray newerVersion(QByteArray bytes) {
    // QDataStream writes big-endian, so the quint32 version after the 8 magic bytes fills bytes 8
    // to 11. Byte 11 set to 9 makes version 9.
    bytes[11] = 9;  // the low byte of the format version
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(
        BadFile{"MissingFile", nullptr, "The report file %1 does not exist"},
        BadFile{"TruncatedFile", [](const QByteArray& b) { return b.left(b.size() / 2); },
                "The report file %1 is damaged or incomplete"},
        BadFile{"CutInsideHeader", [](const QByteArray& b) { return b.left(12); },
                "The report file %1 is damaged or incomplete"},
        BadFile{"DamagedFile", &flipOneByte, "The report file %1 is damaged or incomplete"},
        BadFile{"TextFile", [](const QByteArray&) { return QByteArray("Nota Fiscal 1\n"); },
                "%1 is not a report file"},
        BadFile{"EmptyFile", [](const QByteArray&) { return QByteArray(); },
                "%1 is not a report file"},
        BadFile{"NewerFile", &newerVersion,
                "The report file %1 was written by a newer version of this program"},
        BadFile{"HugePageCount",
                [](const QByteArray&) {
                    // These are the same bytes as HugeBandCount but marked version 2. The payload
                    // ends right after the UINT_MAX count, so nothing follows the count.
                    return withPayload([](QDataStream& out) { letterPaper(out); out << quint32(UINT_MAX); }, 2);
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"HugeBandCount",
                [](const QByteArray&) {
                    // At version 3, the count after the paper is the band count, as onePage writes
                    // it.
                    return withPayload([](QDataStream& out) { letterPaper(out); out << quint32(UINT_MAX); });
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"HugeItemCount",
                [](const QByteArray&) {
                    return withPayload([](QDataStream& out) {
                        letterPaper(out);
                        out << quint32(1) << quint8(BandKind::Detail) << qint32(1000) << qint32(582);
                        // A sound band followed by an item count of INT_MAX, with no items after
                        // it.
                        out << quint32(INT_MAX);
                    });
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"MoreItemsThanAPageMayHold",
                [](const QByteArray&) {
                    // Every item is complete, so the refusal must come from the kMostItemsPerPage
                    // limit and not from running out of bytes.
                    return onePage(kMostItemsPerPage + 1, [](QDataStream& out) { textItem(out, "1"); });
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"HugeTextLength",
                [](const QByteArray&) {
                    return onePage(1, [](QDataStream& out) {
                        // The kind, band 0, and eight qint32 for the area and the clip.
                        // QDataStream then reads a QString as a quint32 byte length followed by
                        // that many bytes of UTF-16.
                        out << quint8(Primitive::Kind::Text) << qint32(0);
                        for (int k = 0; k < 8; ++k) out << qint32(100);
                        out << quint32(0x7ffffffe);  // the text's length in bytes, and no text
                    });
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"TextLongerThanAPageMayHold",
                [](const QByteArray&) {
                    // One character over kLongestText, and all of it present in the file.
                    return onePage(1, [](QDataStream& out) { textItem(out, QString(kLongestText + 1, 'x')); });
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"TextFarBeyondAnyPaper",
                [](const QByteArray&) { return onePage(1, [](QDataStream& out) { textItem(out, "1", INT_MAX - 10); }); },
                "The report file %1 is damaged or incomplete"},
        BadFile{"NegativeWidth",
                [](const QByteArray&) { return onePage(1, [](QDataStream& out) { textItem(out, "1", 1000, -5); }); },
                "The report file %1 is damaged or incomplete"},
        BadFile{"NameLongerThanAReportMayHave",
                [](const QByteArray&) {
                    // Version 4 stores the document's name right after the paper, which version 3
                    // does not.
                    return withPayload(
                        [](QDataStream& out) {
                            letterPaper(out);
                            out << QString(kLongestDocumentName + 1, 'x');
                        },
                        4);
                },
                "The report file %1 is damaged or incomplete"},
        BadFile{"PaperTwentyMetresWide",
                [](const QByteArray&) {
                    // A first paper size of 2000000, where letterPaper writes 21590.
                    return withPayload([](QDataStream& out) { out << qint32(2000000) << qint32(27940); });
                },
                "The report file %1 is damaged or incomplete"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // Each case is named after its what field.
        return std::string(info.param.what);
    });

}  // namespace

namespace {

// A file of 1000 MB, its header sound and the rest a hole: refused by its size before any of it
// is read.
TEST(ReportFile, AThousandMegabyteFileIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.nfr");
    // 1000 << 20 is 1048576000 bytes. The header claims size - 22 payload bytes, matching the
    // 22-byte header, with checksum 0.
    const qint64 size = qint64(1000) << 20;
    QByteArray header("NFREPORT");
    QDataStream out(&header, QIODevice::Append);
    out << quint32(3) << quint64(size - 22) << quint16(0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header);
    // resize extends the file past the header without writing data, so creating it stays cheap.
    ASSERT_TRUE(file.resize(size));  // sparse
    file.close();
    try {
        loadReportFile(path);
        FAIL() << "loaded";
    } catch (const ReportError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString("The report file %1 is damaged or incomplete").arg(path));
    }
}

// A report file within the limits, whose texts all stand far off the paper: its text export
// stays in proportion to the file.
TEST(ReportFile, ALoadedReportsTextIsInProportionToTheFile) {
    // 5000 items with left = 1 << 29 = 536870912, far off the paper. The text export must not pad
    // its lines out to such a column: it has to stay under 4 times the file's size.
    const QByteArray bytes = onePage(5000, [](QDataStream& out) { textItem(out, "x", 1 << 29); });
    const ReportDocument loaded = decodeReport(bytes, "far.nfr");
    ASSERT_EQ(loaded.pages.at(0).items.size(), 5000u);
    EXPECT_LT(documentText(loaded).toUtf8().size(), 4 * bytes.size());
}

// What the loader would refuse is not written: the file is left as it was.
TEST(ReportFile, AReportBeyondTheLimitsIsNotWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.nfr");
    ReportDocument document;
    document.pages.emplace_back();
    // One page with one Detail band at top 0, height 100. Each item is a default Primitive in band
    // 0.
    document.pages[0].bands.push_back({BandKind::Detail, 0, 100});
    Primitive fill;
    fill.band = 0;
    document.pages[0].items.assign(kMostItemsPerPage + 1, fill);
    try {
        saveReportFile(document, path);
        FAIL() << "written";
    } catch (const ReportError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QString("Cannot write %1: the report holds more than a report file may").arg(path));
    }
    // The limit is checked before the file is created, so the failed save leaves nothing at the
    // path.
    EXPECT_FALSE(QFile::exists(path));

    // Exactly kMostItemsPerPage items is still allowed, and those items save and load back equal.
    document.pages[0].items.resize(kMostItemsPerPage);
    saveReportFile(document, path);
    EXPECT_EQ(loadReportFile(path), document);
}

}  // namespace
