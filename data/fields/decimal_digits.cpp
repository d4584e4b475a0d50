#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kSignificantDigits = 15;

// How many digits the mantissa of "d.ddde±x" (or "de±x") holds.
int mantissaDigits(const char* text, const char* exponentMark) {
    return static_cast<int>(exponentMark - text) - (exponentMark - text > 1 ? 1 : 0);
}

// A value with few decimals, such as a price or a quantity, read from its binary form alone:
// when value × 10^k comes out as a whole number below 10^15, that number over 10^k is the value
// rounded to 15 digits, for the product is off by at most half a binary unit.
bool ofScaledWhole(double magnitude, DecimalDigits& result) {
    constexpr int kMostDecimals = 6;
    if (magnitude < 1e-6 || magnitude >= 1e15) return false;
    double scale = 1;
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals, scale *= 10) {
        const double scaled = magnitude * scale;
        if (scaled >= 1e15) return false;
        if (scaled != std::trunc(scaled)) continue;
        char text[24];
        const char* end = std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(scaled)).ptr;
        const auto length = static_cast<int>(end - text);
        result.digits.assign(text, static_cast<std::size_t>(length));
        result.digits.erase(result.digits.find_last_not_of('0') + 1);
        result.pointPosition = length - decimals;
        return true;
    }
    return false;
}

}  // namespace

DecimalDigits DecimalDigits::of(double value) {
    DecimalDigits result;
    if (value == 0 || !std::isfinite(value)) return result;
    result.negative = value < 0;
    const double magnitude = std::fabs(value);
    if (ofScaledWhole(magnitude, result)) return result;

    // Always the C form, "d.ddde±x", whatever the process locale says. The shortest text that
    // reads back as a normal value lies within half a binary unit of it, which is less than
    // half a unit of the 15th decimal digit: when it has 15 digits or fewer it is the value
    // rounded to 15 digits. A longer one, or a subnormal value (whose binary unit is coarser),
    // needs the slower rounding to a fixed precision.
    char buffer[40];
    const char* const text = buffer;
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    const char* mark = std::find(text, end, 'e');
    if (magnitude < std::numeric_limits<double>::min() ||
        mantissaDigits(text, mark) > kSignificantDigits) {
        end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                            kSignificantDigits - 1)
                  .ptr;
        mark = std::find(text, end, 'e');
    }

    result.digits.reserve(kSignificantDigits);
    result.digits.push_back(text[0]);
    if (mark - text > 2) result.digits.append(text + 2, mark);
    result.digits.erase(result.digits.find_last_not_of('0') + 1);

    int exponent = 0;
    const char* digit = mark + 2;  // past 'e' and its sign
    for (; digit < end; ++digit) exponent = exponent * 10 + (*digit - '0');
    result.pointPosition = (mark[1] == '-' ? -exponent : exponent) + 1;
    return result;
}

bool DecimalDigits::Fixed::isZero() const {
    auto zero = [](const std::string& s) { return s.find_first_not_of('0') == std::string::npos; };
    return zero(integerPart) && zero(fraction);
}

DecimalDigits::Fixed DecimalDigits::toFixed(int decimals) const {
    decimals = std::max(decimals, 0);
    const int integerLength = std::max(pointPosition, 0);

    // All digits from the first integer digit (or the decimal point) on, one past the last kept.
    std::string all(static_cast<std::size_t>(std::max(-pointPosition, 0)), '0');
    all += digits;
    const std::size_t kept = static_cast<std::size_t>(integerLength + decimals);
    if (all.size() < kept + 1) all.resize(kept + 1, '0');

    const bool roundUp = all[kept] >= '5';
    all.resize(kept);
    int length = integerLength;
    if (roundUp) {
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        if (i > 0) {
            ++all[i - 1];
        } else {
            all.insert(all.begin(), '1');
            ++length;
        }
    }

    Fixed fixed;
    fixed.integerPart = all.substr(0, static_cast<std::size_t>(length));
    fixed.fraction = all.substr(static_cast<std::size_t>(length));
    fixed.integerPart.erase(0, std::min(fixed.integerPart.find_first_not_of('0'),
                                        fixed.integerPart.size()));
    if (fixed.integerPart.empty()) fixed.integerPart = "0";
    return fixed;
}
