// A kept result's packed rows give back every value as it went in: each kind, empty texts and
// texts holding NUL bytes, the extremes of the whole numbers, rows of different widths.
#include <gtest/gtest.h>

#include <limits>

#include "engine/packed_rows.h"

using engine::Value;

TEST(PackedRows, GiveBackEveryRowAsItWentIn) {
    const std::vector<std::vector<Value>> rows{
        {},
        {Value{}, Value{std::int64_t{0}}, Value{0.0}, Value{std::string()}},
        {Value{std::numeric_limits<std::int64_t>::min()}, Value{std::numeric_limits<std::int64_t>::max()},
         Value{-1.5e300}, Value{std::string("Descrição")}},
        {Value{std::string("a\0b", 3)}, Value{std::string(100000, 'x')}, Value{}},
    };
    engine::PackedRows packed;
    for (const auto& row : rows) packed.append(row);
    ASSERT_EQ(packed.size(), rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) EXPECT_EQ(packed.row(i), rows[i]) << "row " << i;

    // The same rows appended as views of their texts, with room reserved after the first.
    engine::PackedRows fromViews;
    for (const auto& row : rows) {
        std::vector<engine::ValueView> views;
        for (const Value& value : row)
            views.push_back(std::visit([](const auto& v) { return engine::ValueView(v); }, value));
        fromViews.append(views);
        fromViews.reserveLike(rows.size() * 4);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(fromViews.row(i), rows[i]) << "row " << i;
}
