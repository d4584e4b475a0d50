/*
 * Derives LocaleSettings from a QLocale and keeps one copy for the process. fromLocale reads the
 * separators and symbol, then readCurrencyLayout reads placement and decimals from how the locale
 * writes one unit. current, setCurrent and reload all reach the same function-local static, so a
 * reference kept from current() sees later replacements.
 */
#include "locale_settings.h"

namespace {

// The plain space, no-break space, narrow no-break space and thin space all count as blanks.
bool isBlank(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// The symbol's placement and the currency decimals, read from how the locale writes one unit.
void readCurrencyLayout(const QLocale& locale, LocaleSettings& settings) {
    const QString sample = locale.toCurrencyString(1.0);
    const QString& symbol = settings.currencySymbol;

    if (!symbol.isEmpty()) {
        const qsizetype at = sample.indexOf(symbol);
        if (at >= 0) {
            const qsizetype digit = sample.indexOf(QChar(u'1'));
            // A symbol before the digit gives 0 or 2 and one after it gives 1 or 3, the higher
            // when a blank touches the symbol: "1,00 €" gives 3. A symbol missing from the sample
            // keeps the default 0.
            if (at < digit) {
                const qsizetype after = at + symbol.size();
                settings.currencyFormat = after < sample.size() && isBlank(sample[after]) ? 2 : 0;
            } else {
                settings.currencyFormat = at > 0 && isBlank(sample[at - 1]) ? 3 : 1;
            }
        }
    }

    settings.currencyDecimals = 0;
    // This needs decimalSeparator set beforehand, as fromLocale does. "$1.00" counts 2 decimals,
    // and a sample without the separator gives 0.
    const qsizetype point = sample.indexOf(settings.decimalSeparator);
    if (point >= 0) {
        for (qsizetype i = point + 1; i < sample.size() && sample[i].isDigit(); ++i)
            ++settings.currencyDecimals;
    }
}

LocaleSettings& processSettings() {
    static LocaleSettings settings = LocaleSettings::fromLocale(QLocale());
    return settings;
}

}  // namespace

LocaleSettings LocaleSettings::fromLocale(const QLocale& locale) {
    LocaleSettings settings;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    settings.decimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal[0];
    settings.thousandSeparator = group.isEmpty() ? QChar() : group[0];
    // Any blank grouping character becomes a plain space.
    if (isBlank(settings.thousandSeparator)) settings.thousandSeparator = QChar(u' ');
    settings.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    readCurrencyLayout(locale, settings);
    return settings;
}

const LocaleSettings& LocaleSettings::current() { return processSettings(); }

void LocaleSettings::setCurrent(const LocaleSettings& settings) { processSettings() = settings; }

void LocaleSettings::reload() { processSettings() = fromLocale(QLocale()); }
