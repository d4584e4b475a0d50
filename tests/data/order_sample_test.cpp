// The sample of an order: the walk counts orders of every size exactly (across the doubling of
// its step and the search for the end), and the record at any place is found from the nearest
// sample before it. The order here is the places themselves: record n stands at place n.
#include <gtest/gtest.h>

#include "order_sample.h"

namespace {

struct Walked {
    std::int64_t count = 0;
    long queries = 0;
};

Walked walk(OrderSample& sample, std::int64_t size) {
    Walked walked;
    const OrderSample::Skip skip = [&](const Record& from, std::int64_t distance) -> std::optional<Record> {
        ++walked.queries;
        if (from.id + distance >= size) return std::nullopt;
        return Record{from.id + distance, {}};
    };
    sample.start(size > 0 ? std::optional<Record>(Record{0, {}}) : std::nullopt);
    while (!sample.complete()) sample.advance(skip);
    walked.count = *sample.count();
    return walked;
}

}  // namespace

TEST(OrderSample, CountsEveryOrderSizeAndFindsEveryPlace) {
    for (const std::int64_t size : {0, 1, 2, 63, 64, 65, 128, 1000, 32768, 32769, 100000, 1000000}) {
        SCOPED_TRACE("size " + std::to_string(size));
        OrderSample sample;
        const Walked walked = walk(sample, size);
        EXPECT_EQ(walked.count, size);
        EXPECT_LT(walked.queries, 2500);  // a few hundred anchors per doubling, not a row each
        long queries = 0;
        const OrderSample::Skip skip = [&](const Record& from, std::int64_t distance) -> std::optional<Record> {
            ++queries;
            EXPECT_LE(distance, std::max<std::int64_t>(64, size / 256));  // at most a step
            if (from.id + distance >= size) return std::nullopt;
            return Record{from.id + distance, {}};
        };
        for (const std::int64_t place : {std::int64_t{1}, size / 3, size / 2, size - 2, size - 1}) {
            if (place <= 0 || place >= size) continue;
            EXPECT_EQ(sample.recordAt(place, skip)->id, place);
        }
    }
}

TEST(OrderSample, OwnWritesMoveTheCount) {
    OrderSample sample;
    walk(sample, 500);
    sample.adjustCount(1);
    sample.adjustCount(-1);
    sample.adjustCount(-1);
    EXPECT_EQ(sample.count(), 499);
    sample.reset();
    EXPECT_FALSE(sample.started());
    EXPECT_FALSE(sample.count());
}
