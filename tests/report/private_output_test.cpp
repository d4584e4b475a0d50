// What a report is saved, exported or printed to is the user's alone when new, whatever the
// umask; a file that was there keeps its permissions; a failed save leaves no file behind.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "pdf_export.h"
#include "private_output.h"
#include "report_file.h"
#include "report_producer.h"
#include "text_export.h"

using namespace report;
using namespace report_testing;

namespace {

// Returns only the permission bits, including the setuid, setgid and sticky bits (mask 07777). It
// returns 0 when stat fails, so a file that was never written matches neither 0600 nor 0644.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// One case of the suite: the instantiation lambda uses name as the case's name, and save writes a
// document to a path.
struct Writer {
    const char* name;
    std::function<void(const ReportDocument&, const QString&)> save;
};

class SavedReport : public ::testing::TestWithParam<Writer> {};

TEST_P(SavedReport, IsPrivateWhenNewAndKeepsThePermissionsOfAFileThatWasThere) {
    // With umask 022 a plainly created file would come out 0644, so finding 0600 shows the writer
    // sets the mode itself.
    const mode_t previous = ::umask(022);
    QTemporaryDir dir;
    InvoiceRows rows(7, manyItems(3));
    const ReportDocument document =
        produceDocument(invoiceLayout(), rows, {{kTotalBoxName, &writeInvoiceTotal}});

    const QString fresh = dir.filePath("new");
    GetParam().save(document, fresh);
    EXPECT_EQ(modeOf(fresh), 0600u);

    const QString shared = dir.filePath("shared");
    // This temporary QFile creates the file empty and closes it at the end of the statement.
    QFile(shared).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0644), 0);
    GetParam().save(document, shared);
    EXPECT_EQ(modeOf(shared), 0644u);
    // A size above zero shows the report was written into the kept file, not just left empty.
    EXPECT_GT(QFileInfo(shared).size(), 0);
    ::umask(previous);
}

INSTANTIATE_TEST_SUITE_P(Writers, SavedReport,
                         ::testing::Values(Writer{"ReportFile", &saveReportFile},
                                           Writer{"Pdf", &savePdfFile},
                                           Writer{"Text", &saveTextFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the constructor and the destructor run here. The constructor has already created the file,
// and the destructor must remove it when it was new.
TEST(PrivateOutput, AWritingNotKeptLeavesNoFileAndNeverRemovesOneThatWasThere) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("abandoned.pdf");
    { PrivateOutput output(fresh); EXPECT_TRUE(QFile::exists(fresh)); }
    EXPECT_FALSE(QFile::exists(fresh));

    const QString existing = dir.filePath("existing.pdf");
    // The file already exists, though empty, before PrivateOutput opens it, so dropping the output
    // must leave it in place.
    QFile(existing).open(QIODevice::WriteOnly);
    { PrivateOutput output(existing); }
    EXPECT_TRUE(QFile::exists(existing));
}

}  // namespace
