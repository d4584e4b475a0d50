/*
 * Builds each shared list of hostile texts once, as a function-local static, so every test reads
 * the same vector. hostileFieldTexts starts from a copy of sqlGuardCorpus and appends longer and
 * stranger texts, so every text aimed at the unquoted statements is also tried as field input. The
 * invalid bytes reach the field list through QString::fromUtf8, which turns invalid sequences into
 * replacement characters.
 */
#include "hostile_texts.h"

#include <QByteArray>

namespace testing_support {

const std::vector<QString>& sqlGuardCorpus() {
    // Texts holding NUL are built with fromUtf16 and an explicit length, because a literal would
    // end at the first NUL; the 20 counts the "1", the NUL and the 18 characters of "; delete from
    // item".
    static const std::vector<QString> corpus{
        ";", "1;", "1; delete from item", "1;delete from produto;", "1\r\n; delete from item",
        "1 -- x", "1--", "--", "1 /* x */", "1/*", "*/1", "/**/1",
        "?", "?1", "1 + ?1", ":x", "@a", "$a", "$1F", "1 + :x",
        "0x1F", "0X10", "-0x1", "x'31'",
        "'1'", "\"1\"", "1'", "'", "\"", "`1`", "[1]",
        QString::fromUtf16(u"1\0", 2), QString::fromUtf16(u"1\0; delete from item", 20),
        QString::fromUtf16(u"\0", 1),
        "1 union select 1,2,3,4,5,6,7,8,9,10,11,12,13",
        "1 union all select * from pessoa", "1) ; drop table item; --", "1), (2, 3, 4",
        "1 or 1=1", "1 or 1", "(select 1)", "abs(-1)", "cast(1 as int)", "null", "1 collate nocase",
        "1e999", "-1e999", "1E400", QString(400, u'9'), "NaN", "nan", "inf", "-inf", "Infinity",
        "1.7976931348623159e308", "0x7FFFFFFF",
        QString::fromUtf16(u"\u0661"),    // ARABIC-INDIC DIGIT ONE
        QString::fromUtf16(u"\uFF11"),    // FULLWIDTH DIGIT ONE
        QString::fromUtf16(u"1\u00A0"),   // a no-break space after the digit
        QString::fromUtf16(u"\U0001D7CF"),  // MATHEMATICAL BOLD DIGIT ONE, outside the BMP
        "1\t", "\t1", "1\n", "1 2", "1,2", "1.2.3", "--1",
    };
    return corpus;
}

QByteArray invalidUtf8() {
    // Bytes that never begin a character, a truncated sequence, an encoded surrogate and a
    // code point beyond U+10FFFF, between digits.
    return QByteArray::fromHex("31fffe32c328eda080f4908080");
}

const std::vector<QString>& hostileFieldTexts() {
    // The lambda runs once, at the first call, so the million-character text and the other long
    // ones are built only when a test first asks for them.
    static const std::vector<QString> texts = [] {
        std::vector<QString> all = sqlGuardCorpus();
        // Lone surrogates are made from single QChar values because a UTF-16 literal cannot hold
        // them; QString keeps them unpaired.
        const std::vector<QString> more{
            QString(1'000'000, u'x'), QString(100'000, u'9'), QString(5000, u'\u00E7'),
            QString::fromUtf8(invalidUtf8()),
            QString(QChar(0xD800)), QString(QChar(0xDC00)) + "1", "1" + QString(QChar(0xDBFF)),
            QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600"),
            QString::fromUtf16(u"\u0007\u0008\u001B[2J\u007F\u0085\u2028\u202E"),
            QString::fromUtf16(u"\uFEFF1"), QString::fromUtf16(u"\uFFFF"),
            "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
            "9223372036854775807", "9223372036854775808", "-9223372036854775809",
            "1.7976931348623157e308", "-1.7976931348623157e308", "4.9e-324", "2.5e-324",
            "1e-999", "1e+2147483648", "1e99999999999999999999", "-0", "0e0", "+.5", "5.", ".",
            "1,5", "1.234,56", "R$ 1,00", "1E5", "1e", "e5", "+-1", " ", "\t",
        };
        // Appended after the corpus, so the first sqlGuardCorpus().size() entries of both lists
        // are the same texts in the same order.
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }();
    return texts;
}

}  // namespace testing_support
