/*
 * Turns a QVariant into printed text according to its type: numbers go to formatNumber() unless
 * they are integers without a format, dates go to formatDateTime(), and other values print through
 * toString(). A number becomes decimal digits with a point position, is rounded on those digits
 * and is then split into integer and fraction digits, so binary fractions play no part after the
 * first conversion. formatNumber() picks the section and the sign, and numberSection() fills the
 * pattern. Only the locale is kept between calls.
 */
#include "platform/report/fill/ValueFormatter.h"

#include <QDateTime>

#include <cmath>

namespace r10::report {

namespace {

// A non-negative number as decimal digits: value = 0.digits * 10^pointPosition.
struct Decimal {
    QString digits; // no leading zeros; empty for zero
    // 1234.5 is held as "12345" with 4, and 0.05 as "5" with -1.
    int pointPosition = 0;
};

// The shortest decimal form that reads back as the double (15 significant digits, as the text a
// user sees), so rounding works on 1.005 and not on 1.00499999999999989...
Decimal toDecimal(double absValue) {
    Decimal result;
    // Infinity and NaN would come out as zero here, so they must be sorted out beforehand, as
    // formatNumber() does.
    if (absValue == 0.0 || !std::isfinite(absValue))
        return result;
    const QString text = QString::number(absValue, 'e', 14); // d.dddddddddddddde±XX
    const int ePos = static_cast<int>(text.indexOf(QLatin1Char('e')));
    // Joins the digit before the point to those after it. 1234.5 reads as 1.23450000000000e+03,
    // which gives "12345" once the trailing zeros go, and a point position of 3 + 1 = 4.
    result.digits = text.left(1) + text.mid(2, ePos - 2);
    result.pointPosition = text.mid(ePos + 1).toInt() + 1;
    while (result.digits.endsWith(QLatin1Char('0')))
        result.digits.chop(1);
    return result;
}

// Rounds half away from zero to `decimals` places.
Decimal roundDecimal(Decimal value, int decimals) {
    // Number of leading digits that survive. 1.005 to two places is "1005" with point position 1,
    // so 3 digits stay, the fourth is a 5 and "100" becomes "101", that is 1.01.
    const int keep = value.pointPosition + decimals;
    if (keep >= value.digits.size())
        return value;
    // The first dropped place lies before the first digit, so the value is below half a unit:
    // 0.004 to one place is zero.
    if (keep < 0)
        return {};
    const bool up = value.digits.at(keep) >= QLatin1Char('5');
    QString digits = value.digits.left(keep);
    if (up) {
        // Carries through trailing nines. 9.996 to two places keeps "999", which turns to "000".
        int i = keep - 1;
        while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        } else {
            // The carry ran past the first digit, so the number gains a place: "000" becomes
            // "1000" with point position 2, which is 10. This also serves when no digit was kept,
            // as 0.06 to one place gives "1" at position 0, or 0.1.
            digits.prepend(QLatin1Char('1'));
            ++value.pointPosition;
        }
    }
    // Restores the form without trailing zeros; a value rounded to nothing ends with empty digits,
    // which formatNumber() tests for.
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    value.digits = digits;
    if (digits.isEmpty())
        value.pointPosition = 0;
    return value;
}

// Empty for a value below 1; the caller adds the "0" if it wants one. Zeros trimmed from the
// digits are put back: "12" with point position 4 gives "1200".
QString integerDigits(const Decimal& value) {
    if (value.pointPosition <= 0)
        return {};
    return value.digits.left(value.pointPosition).leftJustified(value.pointPosition, QLatin1Char('0'));
}

// A negative point position stands for zeros right after the decimal point: "5" with -1 gives
// "05", as in 0.05.
QString fractionDigits(const Decimal& value) {
    if (value.pointPosition >= value.digits.size())
        return {};
    if (value.pointPosition >= 0)
        return value.digits.mid(value.pointPosition);
    return QString(-value.pointPosition, QLatin1Char('0')) + value.digits;
}

// A separator goes wherever the digits still to come are a multiple of three: "1234567" is split
// before its second and fifth digits.
QString grouped(const QString& digits, const QString& separator) {
    QString result;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits.at(i);
    }
    return result;
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isNumeric(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

ValueFormatter::ValueFormatter(const QLocale& locale)
    : m_locale(locale) {}

QString ValueFormatter::format(const QVariant& value, const QString& displayFormat,
                               bool blankWhenZero) const {
    if (value.isNull())
        return {};
    if (isNumeric(value)) {
        const double number = value.toDouble();
        // Tests the stored value, not the printed one: 0.001 under "0.00" is not blanked.
        if (blankWhenZero && number == 0.0)
            return {};
        // Integers without a format skip the conversion to double digits, which keeps 15
        // significant ones, so a longer qint64 still prints in full.
        if (displayFormat.isEmpty() && value.metaType().id() != QMetaType::Double &&
            value.metaType().id() != QMetaType::Float)
            return QString::number(value.toLongLong());
        return formatNumber(number, displayFormat);
    }
    if (value.metaType().id() == QMetaType::QDateTime)
        return formatDateTime(value.toDateTime(), displayFormat);
    if (value.metaType().id() == QMetaType::QDate)
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), displayFormat);
    return value.toString();
}

QString ValueFormatter::formatNumber(double value, const QString& displayFormat) const {
    if (!std::isfinite(value))
        return QString::number(value);
    if (displayFormat.isEmpty())
        return plainNumber(value);
    const QStringList sections = displayFormat.split(QLatin1Char(';'));
    const bool negative = value < 0.0;
    // Counts the places a section can print, to round here just as numberSection() will.
    const auto decimalsOf = [](const QString& section) {
        const int point = static_cast<int>(section.indexOf(QLatin1Char('.')));
        int count = 0;
        for (int i = point + 1; point >= 0 && i < section.size(); ++i)
            count += section.at(i) == QLatin1Char('0') || section.at(i) == QLatin1Char('#');
        return count;
    };
    // A second section brings its own sign or brackets, so a minus is added further down only when
    // the format has a single section.
    const QString& section = negative && sections.size() > 1 ? sections.at(1) : sections.at(0);
    // The zero section and the sign apply to the value as printed, not as stored: a value that
    // rounds to zero prints as zero, never "-0,00".
    const bool printsZero = roundDecimal(toDecimal(std::fabs(value)), decimalsOf(section)).digits.isEmpty();
    // With "0.00;(0.00)", -0.004 has no digits left after rounding and takes the first section,
    // giving "0,00" and not "(0,00)".
    if (printsZero)
        return numberSection(0.0, sections.size() > 2 ? sections.at(2) : sections.at(0));
    QString text = numberSection(std::fabs(value), section);
    if (negative && sections.size() == 1)
        return QLatin1Char('-') + text;
    return text;
}

// Text before the first placeholder and after the last is printed as it stands; what lies between
// is the pattern. "R$ #,0.00" with 1234.5 has prefix "R$ ", grouping, at least one integer digit
// and exactly two decimals, and gives "R$ 1.234,50" in Brazilian Portuguese.
QString ValueFormatter::numberSection(double absValue, const QString& section) const {
    int first = 0;
    while (first < section.size() && !isPlaceholder(section.at(first)))
        ++first;
    int last = static_cast<int>(section.size()) - 1;
    while (last >= first && !isPlaceholder(section.at(last)))
        --last;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString pattern = section.mid(first, last - first + 1);

    const int point = static_cast<int>(pattern.indexOf(QLatin1Char('.')));
    const QString integerPattern = point >= 0 ? pattern.left(point) : pattern;
    const QString fractionPattern = point >= 0 ? pattern.mid(point + 1) : QString();
    const bool grouping = integerPattern.contains(QLatin1Char(','));
    const int minIntegers = static_cast<int>(integerPattern.count(QLatin1Char('0')));
    const int minDecimals = static_cast<int>(fractionPattern.count(QLatin1Char('0')));
    // '0' places are always filled and '#' places only when a digit is there: "0.0#" prints 2.5 as
    // "2,5" and 2.25 as "2,25".
    const int maxDecimals = minDecimals + static_cast<int>(fractionPattern.count(QLatin1Char('#')));

    const Decimal rounded = roundDecimal(toDecimal(absValue), maxDecimals);
    QString integers = integerDigits(rounded);
    // Without a '0' before the point nothing is padded, so 0.5 under "#.##" prints as ",5".
    if (integers.size() < minIntegers)
        integers = integers.rightJustified(minIntegers, QLatin1Char('0'));
    QString decimals = fractionDigits(rounded).leftJustified(minDecimals, QLatin1Char('0'));

    QString text = prefix + (grouping ? grouped(integers, m_locale.groupSeparator()) : integers);
    if (!decimals.isEmpty())
        text += m_locale.decimalPoint() + decimals;
    return text + suffix;
}

QString ValueFormatter::plainNumber(double value) const {
    const Decimal decimal = toDecimal(std::fabs(value));
    QString integers = integerDigits(decimal);
    if (integers.isEmpty())
        integers = QStringLiteral("0");
    const QString decimals = fractionDigits(decimal);
    QString text = value < 0.0 ? QStringLiteral("-") + integers : integers;
    if (!decimals.isEmpty())
        text += m_locale.decimalPoint() + decimals;
    return text;
}

QString ValueFormatter::formatDateTime(const QDateTime& value, const QString& displayFormat) const {
    if (!value.isValid())
        return {};
    QString format = displayFormat;
    // A time of exactly midnight counts as no time, and the date prints alone.
    if (format.isEmpty())
        format = value.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                             : QStringLiteral("dd/mm/yyyy hh:nn:ss");
    const QDate date = value.date();
    const QTime time = value.time();
    QString text;
    bool afterHour = false;
    // Takes one run of equal letters at a time, ignoring case, so "DD" works like "dd". The run's
    // length decides between padded and unpadded output.
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        const bool token = c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') ||
                           c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s');
        if (!token) {
            // Copied from the format itself, not from the lowered letter, so literal text keeps
            // its case.
            text += format.mid(i, run);
        } else if (c == QLatin1Char('y')) {
            // One or two letters give the last two digits of the year, three or more the whole
            // year.
            text += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
        } else {
            int part = 0;
            if (c == QLatin1Char('d'))
                part = date.day();
            else if (c == QLatin1Char('m'))
                part = afterHour ? time.minute() : date.month();
            else if (c == QLatin1Char('h'))
                part = time.hour();
            else if (c == QLatin1Char('n'))
                part = time.minute();
            else
                part = time.second();
            text += run >= 2 ? twoDigits(part) : QString::number(part);
        }
        // Separators leave the flag alone, so in "hh:mm" the "mm" past the colon still means
        // minutes. Any other token clears it, and a later "m" is the month again.
        if (token)
            afterHour = c == QLatin1Char('h');
        i += run;
    }
    return text;
}

} // namespace r10::report
