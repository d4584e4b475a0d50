// The report file loader and the text export of what it loaded: any bytes are a report or a
// refusal with a message; a loaded report comes back from its own writer unchanged, and its text
// stays in proportion to the file. Bytes without the report header are taken as a format byte
// (its remainder by 3 picks format 2, 3 or 4) and a payload, given a sound header, so the
// payload's reader is reached.
#include <QByteArray>
#include <QDataStream>
#include <cstdint>
#include <cstdlib>

#include "report_error.h"
#include "report_file.h"
#include "text_export.h"

namespace {

QByteArray withHeader(const QByteArray& input) {
    const quint32 version = 2 + (input.isEmpty() ? 1 : static_cast<quint8>(input[0]) % 3);
    const QByteArray payload = input.mid(1);
    QByteArray bytes("NFREPORT");
    QDataStream header(&bytes, QIODevice::Append);
    header << version << quint64(payload.size()) << quint16(qChecksum(QByteArrayView(payload)));
    return bytes + payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray bytes = input.startsWith("NFREPORT") ? input : withHeader(input);
    report::ReportDocument document;
    try {
        document = report::decodeReport(bytes, QStringLiteral("fuzz.nfr"));
    } catch (const report::ReportError&) {
        return 0;
    }
    if (report::decodeReport(report::encodeReport(document), QString()) != document) std::abort();
    const QString text = report::documentText(document);
    if (text.size() > 2000 * (bytes.size() + 1)) std::abort();
    return 0;
}
