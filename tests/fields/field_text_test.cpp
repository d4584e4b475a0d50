// Field kinds: display and edit text, conversion from text with its messages, accepted keys,
// under an English and a Brazilian locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <QUtf8StringView>
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "decimal_digits.h"
#include "errors.h"
#include "field_kind.h"
#include "locale_settings.h"
#include "support/hostile_texts.h"
#include "support/print_to.h"

namespace {

// Both settings are built once from Qt locales and shared by every test below.
const LocaleSettings english = LocaleSettings::fromLocale(QLocale("en_US"));
const LocaleSettings brazilian = LocaleSettings::fromLocale(QLocale("pt_BR"));

// `size` is used as the length limit for Text fields; other kinds leave it at 0.
FieldDef def(FieldKind kind, const char* name, int size = 0) {
    return FieldDef{QString::fromLatin1(name), kind, size, false};
}

// What parsing a text gives: the stored value, or the message of the refusal.
struct Parsed {
    // Holds no value when the text was refused; `message` stays empty on success.
    std::optional<FieldValue> value;
    QString message;
};

// Only DataError is turned into a message, so the cases can compare its text; any other exception
// escapes and fails the test.
Parsed parse(const FieldDef& d, const QString& text, const LocaleSettings& locale) {
    try {
        return {fieldtext::parse(d, text, locale), {}};
    } catch (const DataError& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

}  // namespace

TEST(LocaleSettingsTest, ReadsSeparatorsSymbolPlacementAndDecimals) {
    EXPECT_EQ(english.decimalSeparator, u'.');
    EXPECT_EQ(english.thousandSeparator, u',');
    EXPECT_EQ(english.currencySymbol, "$");
    // The placements follow from the display tests below: 0 puts the symbol before with no blank
    // ("$1.50"), 2 before with a blank ("R$ 12,50"), 3 after with a blank ("1,235 €").
    EXPECT_EQ(english.currencyFormat, 0);
    EXPECT_EQ(english.currencyDecimals, 2);

    EXPECT_EQ(brazilian.decimalSeparator, u',');
    EXPECT_EQ(brazilian.thousandSeparator, u'.');
    EXPECT_EQ(brazilian.currencySymbol, "R$");
    EXPECT_EQ(brazilian.currencyFormat, 2);
    EXPECT_EQ(brazilian.currencyDecimals, 2);

    const auto german = LocaleSettings::fromLocale(QLocale("de_DE"));
    EXPECT_EQ(german.currencyFormat, 3);
    // The yen has no minor unit, so the locale gives 0 decimals.
    EXPECT_EQ(LocaleSettings::fromLocale(QLocale("ja_JP")).currencyDecimals, 0);
}

TEST(FieldTextTest, GeneralFormat) {
    struct Case { double value; const char* english; const char* brazilian; };
    // General format keeps 15 significant digits with the locale's decimal separator. That is why
    // 0.1 + 0.2 shows as 0.3 and 1/3 stops after 15 threes. A 15-digit whole number stays plain,
    // while 1e15, with 16 digits, switches to an exponent written without a plus sign or leading
    // zeros. 0.00001 stays plain but 1e-7 does not.
    const Case cases[] = {
        {0, "0", "0"},
        {1.5, "1.5", "1,5"},
        {-2.25, "-2.25", "-2,25"},
        {12, "12", "12"},
        {0.1 + 0.2, "0.3", "0,3"},
        {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {1.5e20, "1.5E20", "1,5E20"},
        {0.00001, "0.00001", "0,00001"},
        {1e-7, "1E-7", "1E-7"},
        {-2.5e-9, "-2.5E-9", "-2,5E-9"},
        {9999999999.0, "9999999999", "9999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldtext::formatGeneral(c.value, english), c.english) << c.value;
        EXPECT_EQ(fieldtext::formatGeneral(c.value, brazilian), c.brazilian) << c.value;
    }
}

TEST(FieldTextTest, DigitsAreTheValueRoundedTo15SignificantDigits) {
    // The C library's own rounding of the exact binary value is the reference, over any bit
    // pattern, amounts with cents, values whose shortest text is longer than 15 digits, and
    // subnormal values.
    std::vector<double> values = {1.005, 2.675, 999.995, 0.1 + 0.2, 1.0 / 3, 1e15, 1e-7, 9.5e22,
                                  123456789012345.0, 0.99999999999999995, 9999999999999999.0,
                                  DBL_MAX, DBL_MIN, DBL_MIN / 3, 1.5e-310, 5e-324};
    // A fixed seed makes every run check the same values. Random bit patterns include infinities,
    // NaNs and zeros, which the loop skips.
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::bit_cast<double>(random()));
        values.push_back(static_cast<double>(random() % 100000000) / 100);
        values.push_back(static_cast<double>(random() % 1000) / 7);
        values.push_back(static_cast<double>(random() % 1000000000000) / 1000000);
    }
    for (const double value : values) {
        if (!std::isfinite(value) || value == 0) continue;
        char reference[40];
        // With "%.14e" the C library rounds the exact binary value to 15 significant digits. For
        // example, 1e-7 prints as "1.00000000000000e-07", giving digits "1" and pointPosition -6.
        // The absolute value keeps the sign out of the text, and the sign is checked separately.
        std::snprintf(reference, sizeof reference, "%.14e", std::fabs(value));
        const char* mark = std::strchr(reference, 'e');
        // Takes the leading digit, then the 14 digits between the point and the 'e'.
        std::string digits = reference[0] + std::string(reference + 2, static_cast<std::size_t>(mark - reference - 2));
        // Trailing zeros are dropped to match DecimalDigits. The leading digit of a non-zero value
        // is never 0, so at least one digit stays.
        digits.erase(digits.find_last_not_of('0') + 1);

        const DecimalDigits d = DecimalDigits::of(value);
        ASSERT_EQ(d.digits, digits) << reference;
        ASSERT_EQ(d.pointPosition, std::atoi(mark + 1) + 1) << reference;
        ASSERT_EQ(d.negative, value < 0) << reference;
    }
}

TEST(FieldTextTest, MoneyDisplayAndEditText) {
    // The Brazilian symbol placement exactly as the locale writes it, with a plain blank.
    QString expected = QLocale("pt_BR").toCurrencyString(12.5);
    expected.replace(QChar(0x00A0), u' ');
    EXPECT_EQ(fieldtext::displayText(FieldKind::Money, 12.5, brazilian), expected);
    EXPECT_EQ(fieldtext::displayText(FieldKind::Money, 12.5, brazilian), "R$ 12,50");
    // Edit text has no symbol and no thousands separators but keeps the currency's decimal places.
    EXPECT_EQ(fieldtext::editText(FieldKind::Money, 12.5, brazilian), "12,50");

    struct Case { double value; const char* display; const char* edit; };
    // Rounding is half away from zero on the 15-digit decimal value, so 999.995 carries to
    // 1,000.00, and -0.001 rounds to a zero shown without a minus sign.
    const Case cases[] = {
        {1234567.891, "$1,234,567.89", "1234567.89"},
        {1.005, "$1.01", "1.01"},       // rounds the decimal value, not the binary one
        {2.675, "$2.68", "2.68"},
        {-1.5, "-$1.50", "-1.50"},
        {-0.001, "$0.00", "0.00"},      // no negative zero
        {999.995, "$1,000.00", "1000.00"},
        {0, "$0.00", "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldtext::displayText(FieldKind::Money, c.value, english), c.display) << c.value;
        EXPECT_EQ(fieldtext::editText(FieldKind::Money, c.value, english), c.edit) << c.value;
    }
    // A negative amount takes the minus before the symbol.
    EXPECT_EQ(fieldtext::displayText(FieldKind::Money, -1234.5, brazilian), "-R$ 1.234,50");

    LocaleSettings after = english;
    after.currencyFormat = 3;
    after.currencySymbol = "€";
    after.currencyDecimals = 0;
    // With 0 decimals, 1234.5 rounds half up to 1235; format 3 puts the symbol after the number
    // with a blank.
    EXPECT_EQ(fieldtext::displayText(FieldKind::Money, 1234.5, after), "1,235 €");
}

TEST(FieldTextTest, DisplayOfEachKind) {
    EXPECT_EQ(fieldtext::displayText(FieldKind::Number, 1.5, brazilian), "1,5");
    // An integer value shows as a whole number, and a double goes through general format with the
    // locale's separator.
    EXPECT_EQ(fieldtext::displayText(FieldKind::Number, std::int64_t(15), brazilian), "15");
    EXPECT_EQ(fieldtext::displayText(FieldKind::AutoIncrement, std::int64_t(-42), brazilian), "-42");
    EXPECT_EQ(fieldtext::displayText(FieldKind::Text, std::string("São Paulo"), brazilian),
              "São Paulo");
    for (FieldKind kind : {FieldKind::AutoIncrement, FieldKind::Number, FieldKind::Money, FieldKind::Text}) {
        // An empty value gives empty text for every kind, in both display and edit form.
        EXPECT_EQ(fieldtext::displayText(kind, FieldValue{}, english), "");
        EXPECT_EQ(fieldtext::editText(kind, FieldValue{}, english), "");
    }
}

TEST(FieldTextTest, ConversionFromText) {
    const FieldDef id = def(FieldKind::AutoIncrement, "Id_Produto");
    const FieldDef number = def(FieldKind::Number, "Quantidade");
    const FieldDef money = def(FieldKind::Money, "Valor");
    const FieldDef name = def(FieldKind::Text, "Nome", 5);

    struct Case {
        // Field and locale are held by reference, and each case names one of the locals above.
        const FieldDef& field;
        const LocaleSettings& locale;
        QString text;
        std::optional<FieldValue> value;  // none: refused with `message`
        QString message;
    };
    // An empty optional serves as the mark of a case that must be refused.
    const std::optional<FieldValue> refused;
    // Integer text is trimmed and may carry a sign and leading zeros, within the 32-bit range. Bad
    // syntax quotes the text in the message, while a well-formed number out of range is shown in
    // general format (1E20) with the range. A number takes only the locale's decimal separator, no
    // thousands separator, no currency symbol, hex, NaN, infinity or full-width digits. Underflow
    // gives 0 but overflow is refused, and a blank-only text is refused rather than read as empty.
    // A NUL shows as U+2400 in the message. Text is cut to the field size but otherwise kept as
    // given, blanks, NUL and control characters included.
    const Case cases[] = {
        {id, english, "", FieldValue{}, {}},
        {id, english, "42", std::int64_t(42), {}},
        {id, english, " -7 ", std::int64_t(-7), {}},
        {id, english, "+0012", std::int64_t(12), {}},
        {id, english, "2147483647", std::int64_t(2147483647), {}},
        {id, english, "-2147483648", std::int64_t(-2147483648LL), {}},
        {id, english, "12a", refused, "'12a' is not a valid integer value for field 'Id_Produto'"},
        {id, english, "1.5", refused, "'1.5' is not a valid integer value for field 'Id_Produto'"},
        {id, english, "-", refused, "'-' is not a valid integer value for field 'Id_Produto'"},
        {id, english, "9999999999", refused,
         "9999999999 is not a valid value for field 'Id_Produto'. The allowed range is "
         "-2147483648 to 2147483647"},
        {id, english, "-2147483649", refused,
         "-2147483649 is not a valid value for field 'Id_Produto'. The allowed range is "
         "-2147483648 to 2147483647"},
        {id, english, "100000000000000000000", refused,
         "1E20 is not a valid value for field 'Id_Produto'. The allowed range is "
         "-2147483648 to 2147483647"},

        {number, english, "", FieldValue{}, {}},
        {number, english, "1.5", 1.5, {}},
        {number, english, " -2.5e3 ", -2500.0, {}},
        {number, english, ".5", 0.5, {}},
        {number, english, "7.", 7.0, {}},
        {number, english, "1E-400", 0.0, {}},
        {number, english, "1,5", refused, "'1,5' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "1,000", refused, "'1,000' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "abc", refused, "'abc' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "1e", refused, "'1e' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "1E400", refused, "'1E400' is not a valid floating point value for field 'Quantidade'"},
        {number, english, " ", refused, "' ' is not a valid floating point value for field 'Quantidade'"},
        {number, brazilian, "1,5", 1.5, {}},
        {number, brazilian, "1.5", refused, "'1.5' is not a valid floating point value for field 'Quantidade'"},
        {money, brazilian, "12,50", 12.5, {}},
        {money, brazilian, "R$ 12,50", refused, "'R$ 12,50' is not a valid floating point value for field 'Valor'"},
        {money, brazilian, "1.234,50", refused, "'1.234,50' is not a valid floating point value for field 'Valor'"},
        {number, english, "1e999", refused, "'1e999' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "-1e999", refused, "'-1e999' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "NaN", refused, "'NaN' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "inf", refused, "'inf' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "1.7976931348623157e308", 1.7976931348623157e308, {}},
        {number, english, "1.7976931348623159e308", refused,
         "'1.7976931348623159e308' is not a valid floating point value for field 'Quantidade'"},
        {number, english, "0x1F", refused, "'0x1F' is not a valid floating point value for field 'Quantidade'"},
        {number, english, QString::fromUtf16(u"\uFF11"), refused,
         QString::fromUtf16(u"'\uFF11' is not a valid floating point value for field 'Quantidade'")},
        {id, english, "1e999", refused, "'1e999' is not a valid integer value for field 'Id_Produto'"},
        {id, english, QString::fromUtf16(u"1\0", 2), refused,
         QString::fromUtf16(u"'1\u2400' is not a valid integer value for field 'Id_Produto'")},
        {number, english, QString::fromUtf16(u"1\0; delete", 10), refused,
         QString::fromUtf16(u"'1\u2400; delete' is not a valid floating point value for field 'Quantidade'")},

        {name, english, "", FieldValue{}, {}},
        {name, english, "Maria", std::string("Maria"), {}},
        {name, english, "Mariana Souza", std::string("Maria"), {}},
        {name, english, "Joã", std::string("Joã"), {}},
        {name, english, "  ab ", std::string("  ab "), {}},
        {name, english, QString::fromUtf16(u"ab\0cdef", 7), std::string("ab\0cd", 5), {}},
        {name, english, "\x1b[2J\a", std::string("\x1b[2J\a"), {}},
    };
    for (const Case& c : cases) {
        const Parsed got = parse(c.field, c.text, c.locale);
        if (c.value) {
            // ASSERT stops the whole test at the first case whose value is missing, printing the
            // refusal message it got instead.
            ASSERT_TRUE(got.value.has_value()) << c.text.toStdString() << ": " << got.message.toStdString();
            EXPECT_EQ(*got.value, *c.value) << c.text.toStdString();
        } else {
            EXPECT_FALSE(got.value.has_value()) << c.text.toStdString();
            EXPECT_EQ(got.message, c.message);
        }
    }
}

// Every hostile text into every kind under both locales: refused with the kind's message, or a
// value the kind can hold: a whole number within 32 bits, a finite number, text no longer than
// the field in valid UTF-8. Never an infinity or a NaN.
TEST(FieldTextTest, HostileTextsGiveTheKindsMessageOrAValueItCanHold) {
    // Two Text sizes exercise the cut at a tiny and a roomy limit. The AutoIncrement field is
    // named Id_Produto because the range message below is checked with that name.
    const FieldDef fields[] = {def(FieldKind::AutoIncrement, "Id_Produto"),
                               def(FieldKind::Number, "Status"), def(FieldKind::Money, "Valor"),
                               def(FieldKind::Text, "UF", 2), def(FieldKind::Text, "Obs", 100)};
    for (const LocaleSettings* locale : {&english, &brazilian}) {
        for (const FieldDef& field : fields) {
            for (const QString& text : testing_support::hostileFieldTexts()) {
                const std::string shown = field.name.toStdString() + " <- " + text.left(40).toStdString();
                const Parsed got = parse(field, text, *locale);
                if (!got.value) {
                    // The whole message, however the text looks.
                    const QString ofField = " value for field '" + field.name + "'";
                    if (field.kind == FieldKind::AutoIncrement)
                        EXPECT_TRUE(got.message.endsWith("' is not a valid integer" + ofField) ||
                                    got.message.endsWith(
                                        " is not a valid value for field 'Id_Produto'. The allowed "
                                        "range is -2147483648 to 2147483647"))
                            << shown << ": " << got.message.left(200).toStdString();
                    else
                        EXPECT_TRUE(got.message.endsWith("' is not a valid floating point" + ofField))
                            << shown << ": " << got.message.left(200).toStdString();
                    // A Text field never refuses; any text gives some stored value.
                    EXPECT_NE(field.kind, FieldKind::Text) << shown;
                    continue;
                }
                const FieldValue& value = *got.value;
                if (std::holds_alternative<std::monostate>(value)) {
                    // An empty value may come only from empty text.
                    EXPECT_TRUE(text.isEmpty()) << shown;
                } else if (auto whole = std::get_if<std::int64_t>(&value)) {
                    EXPECT_EQ(field.kind, FieldKind::AutoIncrement) << shown;
                    // A whole number must survive a round trip through 32 bits.
                    EXPECT_EQ(*whole, std::int32_t(*whole)) << shown;
                } else if (auto real = std::get_if<double>(&value)) {
                    EXPECT_NE(field.kind, FieldKind::Text) << shown;
                    EXPECT_TRUE(std::isfinite(*real)) << shown;
                } else {
                    const std::string& stored = std::get<std::string>(value);
                    EXPECT_EQ(field.kind, FieldKind::Text) << shown;
                    EXPECT_TRUE(QUtf8StringView(stored).isValidUtf8()) << shown;
                    // The length limit is measured in UTF-16 units, as QString::size counts them.
                    EXPECT_LE(QString::fromStdString(stored).size(), field.size) << shown;
                    // The stored text must be a prefix of the input unless the input held a
                    // replacement character or a surrogate. Those cannot pass into UTF-8
                    // unchanged.
                    EXPECT_TRUE(text.startsWith(QString::fromStdString(stored)) ||
                                text.contains(QChar::ReplacementCharacter) ||
                                std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }))
                        << shown;
                }
            }
        }
    }
}

TEST(FieldTextTest, LongTextIsCutToTheFieldSize) {
    const FieldDef nome = def(FieldKind::Text, "Nome", 50);
    const QString sixty = QString(60, u'x');
    // Sixty characters are cut to the field's 50.
    EXPECT_EQ(fieldtext::parse(nome, sixty, english), FieldValue(std::string(50, 'x')));

    // A character outside the basic plane is never split in two.
    const FieldDef uf = def(FieldKind::Text, "UF", 2);
    const QString emoji = QString("a") + QString::fromUcs4(U"\U0001F600");
    // The emoji takes two UTF-16 units, so keeping two units would split it. Only the "a" is kept.
    EXPECT_EQ(fieldtext::parse(uf, emoji, english), FieldValue(std::string("a")));
}

TEST(FieldTextTest, AcceptedKeys) {
    auto accepted = [](FieldKind kind, const LocaleSettings& locale) {
        QString keys;
        // Digits and signs pass for every kind shown. Number adds the exponent letters and the
        // locale's decimal separator only (',' for Brazilian money), and only Text takes letters,
        // blanks or the currency symbol.
        for (QChar c : QStringLiteral("09+-eE.,a $"))
            if (fieldtext::acceptsChar(kind, c, locale)) keys += c;
        return keys;
    };
    EXPECT_EQ(accepted(FieldKind::AutoIncrement, english), "09+-");
    EXPECT_EQ(accepted(FieldKind::Number, english), "09+-eE.");
    EXPECT_EQ(accepted(FieldKind::Money, brazilian), "09+-eE,");
    EXPECT_EQ(accepted(FieldKind::Text, english), "09+-eE.,a $");
}

TEST(FieldTextTest, AlignmentAndWidth) {
    EXPECT_EQ(fieldtext::alignment(FieldKind::Text), Qt::AlignLeft);
    EXPECT_EQ(fieldtext::alignment(FieldKind::Money), Qt::AlignRight);
    EXPECT_EQ(fieldtext::displayWidth(def(FieldKind::Text, "UF", 2)), 2);
    // Text is as wide as its size; a Number field, with size 0, gets a width of 10.
    EXPECT_EQ(fieldtext::displayWidth(def(FieldKind::Number, "Status")), 10);
}
