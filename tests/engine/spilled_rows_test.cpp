// Rows kept in a temporary file give back every value as it went in, in any order, across
// many write batches; where no temporary file can be made they stay in memory, the same.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QDir>

#include "engine/spilled_rows.h"
#include "support/temporary_folder_setting.h"

using engine::Value;

namespace {

std::vector<Value> rowNumber(int i) {
    return {Value{std::int64_t{i}}, Value{i * 0.5},
            Value{std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26) + std::string("\0z", 2)},
            i % 4 == 0 ? Value{} : Value{std::string("Descrição")}};
}

}  // namespace

TEST(SpilledRows, GiveBackEveryRowInAnyOrder) {
    QTemporaryDir folder;
    const struct {
        const char* name;
        QString temporaryFolder;
        bool inFile;
    } cases[] = {
        {"in a file", folder.path(), true},
        {"no temporary folder", folder.filePath("missing"), false},
    };
    constexpr int kRows = 5000;  // some 40 write batches
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolderSetting setting(c.temporaryFolder);
        engine::SpilledRows rows;
        EXPECT_EQ(rows.writing(), c.inFile);
        for (int i = 0; i < kRows; ++i) {
            rows.append(rowNumber(i));
            if (i % 997 == 0) {
                EXPECT_EQ(rows.row(i), rowNumber(i)) << "just added";
            }
        }
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
        for (int i = kRows; i-- > 0;) ASSERT_EQ(rows.row(i), rowNumber(i)) << "row " << i;
        EXPECT_EQ(rows.row(kRows / 2), rowNumber(kRows / 2));
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "the file has no name";
    }
}
