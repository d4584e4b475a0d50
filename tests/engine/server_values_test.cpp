// A number's text from the server reads as reading the text gives it, to the bit, on the quick
// path for plain decimals and the general one for the rest; what is not a number stays text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/server/server_values.h"

namespace {

constexpr unsigned kFloat8 = 701;

// Compares the bytes rather than using ==, so a result of 0 where -0 was expected, or the reverse,
// counts as a mismatch.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ServerValues, NumbersReadExactlyAsTheirText) {
    // Fixed cases: both zeros and signed zeros, 15 and 16 significant digits, exponents, and a
    // point with no digit on one side.
    std::vector<std::string> texts = {"12.25", "0.1", "-0", "-0.0", "0", "123456789012345",
                                      "1234567890123456", "0.000000000000001", "999999999999999.9",
                                      "1e+20", "-2.5e-9", ".5", "5.", "4.35", "0.3"};
    std::mt19937_64 random(13);
    for (int i = 0; i < 20000; ++i) {
        // Below 10^15, so at most 15 digits, with 0 to 15 of them after the point.
        const std::uint64_t digits = random() % 1000000000000000;
        const int decimals = static_cast<int>(random() % 16);
        std::string text = std::to_string(digits);
        if (decimals > 0) {
            // Pads with zeros so at least one digit stays before the point: digits 42 with 3
            // decimals get 3 + 1 - 2 = 2 zeros, giving 0042, and the point at 4 - 3 = 1 gives
            // 0.042.
            text.insert(0, static_cast<std::size_t>(std::max(0, decimals + 1 - int(text.size()))), '0');
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        }
        texts.push_back(random() % 2 ? "-" + text : text);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        // from_chars is the reference reading that every result must match bit for bit.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const engine::Value read = engine::valueFromServer(text, engine::ColumnType::Number, kFloat8);
        ASSERT_TRUE(std::holds_alternative<double>(read)) << text;
        EXPECT_TRUE(sameBits(std::get<double>(read), expected)) << text;
    }

    // Each of these comes back as the very same text, including the empty one and a leading plus
    // sign.
    for (const char* notANumber : {"", "-", ".", "+1", "1.2.3", "12a", "--1"}) {
        const engine::Value read = engine::valueFromServer(std::string_view(notANumber),
                                                           engine::ColumnType::Number, kFloat8);
        EXPECT_EQ(read, engine::Value(std::string(notANumber))) << notANumber;
    }
    EXPECT_TRUE(std::isinf(std::get<double>(
        engine::valueFromServer(std::string_view("-Infinity"), engine::ColumnType::Number, kFloat8))));
    // A missing value reads as null, not as zero or text.
    EXPECT_TRUE(engine::isNull(engine::valueFromServer(std::nullopt, engine::ColumnType::Number, kFloat8)));
}
