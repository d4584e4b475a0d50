// A produced document kept in a temporary file gives back each page as it was laid out, in any
// order and through a sink; where no temporary file can be made it keeps them in memory, alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "report_producer.h"
#include "stored_document.h"
#include "support/temporary_folder_setting.h"

using namespace report;
using namespace report_testing;

TEST(StoredDocument, GivesBackEveryPageAsItWasLaidOut) {
    InvoiceRows rows(3, manyItems(500));
    ReportDocument produced = produceDocument(invoiceLayout(), rows, {{kTotalBoxName, &writeInvoiceTotal}});
    produced.name = QStringLiteral("Nota Fiscal 3");
    ASSERT_GT(produced.pages.size(), 10u);

    QTemporaryDir folder;
    const struct {
        const char* name;
        QString temporaryFolder;
    } cases[] = {
        {"in a temporary file", folder.path()},
        {"no temporary folder: in memory", folder.filePath("missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolderSetting setting(c.temporaryFolder);
        StoredDocument stored;
        stored.assign(produced);
        ASSERT_EQ(stored.pageCount(), static_cast<int>(produced.pages.size()));
        for (int p = stored.pageCount(); p-- > 0;) EXPECT_EQ(stored.page(p), produced.pages[p]) << "page " << p + 1;
        EXPECT_EQ(stored.whole(), produced);

        ReportDocument written{stored.paperWidth, stored.paperHeight, {}, stored.name};
        DocumentSink sink(written);
        stored.writeTo(sink);
        EXPECT_EQ(written, produced);

        stored.clearPages();
        EXPECT_EQ(stored.pageCount(), 0);
    }
}
