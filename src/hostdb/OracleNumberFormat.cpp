/*
 * Turns numbers into text by working on strings of decimal digits. The constructor parses a model
 * once into integer and fraction elements; format then gets the magnitude's digits, rounds them to
 * the model's fraction length and lays them over the elements, with the sign carried separately.
 * Doubles pass through digitsOf, while qint64 values go straight to rounding and so keep digits
 * beyond the 15 a double is given. plain uses neither model nor rounding step and prints what
 * digitsOf returns.
 */
#include "hostdb/OracleNumberFormat.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cmath>

namespace r10::hostdb {

namespace {

[[noreturn]] void throwInvalidModel(const QString& model) {
    throw Error(QStringLiteral("ORA-01481: modelo de formato de número inválido: '%1'").arg(model));
}

QString stripLeadingZeros(const QString& digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

} // namespace

OracleNumberFormat::OracleNumberFormat(const QString& model) {
    QString body = model;
    if (body.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        m_fillMode = true;
        body = body.mid(2);
    }
    // Counted after the prefix is gone: 'FM990' has width 3.
    m_width = static_cast<int>(body.size());
    // Digits go to the integer list until a decimal marker is seen, then to the fraction list.
    // '9,990.00' gives Nine, LiteralGroup, Nine, Nine, Zero and the fraction Zero, Zero. A second
    // decimal marker, or a group marker before the first digit or after the decimal marker, falls
    // through to the error.
    for (const QChar c : body) {
        const QChar upper = c.toUpper();
        if (upper == QLatin1Char('9') || upper == QLatin1Char('0')) {
            const Element digit = upper == QLatin1Char('9') ? Element::Nine : Element::Zero;
            (m_hasDecimal ? m_fraction : m_integer).append(digit);
        } else if ((upper == QLatin1Char('D') || upper == QLatin1Char('.')) && !m_hasDecimal) {
            m_hasDecimal = true;
            m_literalDecimal = upper == QLatin1Char('.');
        } else if ((upper == QLatin1Char('G') || upper == QLatin1Char(',')) && !m_hasDecimal &&
                   !m_integer.isEmpty()) {
            m_integer.append(upper == QLatin1Char('G') ? Element::Group : Element::LiteralGroup);
        } else {
            throwInvalidModel(model);
        }
    }
    // Rejects models without a digit position, such as 'FM' or 'D'.
    if (m_integer.isEmpty() && m_fraction.isEmpty())
        throwInvalidModel(model);
}

OracleNumberFormat::Digits OracleNumberFormat::digitsOf(double magnitude) {
    if (!std::isfinite(magnitude))
        throw Error(QStringLiteral("ORA-01722: número inválido"));
    // Zero is represented by two empty parts; layout and plain supply the '0' they print.
    if (magnitude == 0.0)
        return {};
    // 15 significant digits: the decimal value a double was meant to hold (0.1 + 0.2 is 0.3).
    const QString scientific = QString::number(magnitude, 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    // Joins the digit before the point with those after it. 1234.5 is '1.23450000000000e+03', so
    // digits become '12345' and point 4, giving '1234' and '5'. 1200 has digits '12' and point 4,
    // padded to '1200'. 0.05 has digits '5' and point -1, giving an empty integer part and
    // fraction '05'.
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const int point = scientific.mid(e + 1).toInt() + 1; // digits before the decimal point
    if (point <= 0)
        return {QString(), QString(-point, QLatin1Char('0')) + digits};
    if (point >= digits.size())
        return {digits + QString(point - digits.size(), QLatin1Char('0')), QString()};
    return {digits.left(point), digits.mid(point)};
}

OracleNumberFormat::Digits OracleNumberFormat::rounded(Digits digits, int decimals) {
    if (digits.fraction.size() <= decimals) {
        digits.fraction += QString(decimals - digits.fraction.size(), QLatin1Char('0'));
        return digits;
    }
    // The first dropped digit alone decides. The sign is not known here, which makes the rounding
    // go away from zero: 2.345 and -2.345 both become 2.35 in magnitude at two decimals.
    const bool up = digits.fraction.at(decimals) >= QLatin1Char('5');
    digits.fraction.truncate(decimals);
    if (!up)
        return digits;
    // Both parts are joined so a carry can cross the decimal point: 9.996 at two decimals is
    // '999', turns to '000', gains a leading '1' and splits into '10' and '00'. With nothing left
    // to carry into, as for 0.5 at no decimals, the prepended '1' is the whole result.
    QString all = digits.integer + digits.fraction;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all.at(i) != QLatin1Char('9')) {
            all[i] = QChar(all.at(i).unicode() + 1);
            break;
        }
        all[i] = QLatin1Char('0');
    }
    if (i < 0)
        all.prepend(QLatin1Char('1'));
    return {stripLeadingZeros(all.left(all.size() - decimals)), all.right(decimals)};
}

QString OracleNumberFormat::format(double value, QChar decimal, QChar group) const {
    return layout(value < 0, rounded(digitsOf(std::fabs(value)), static_cast<int>(m_fraction.size())),
                  decimal, group);
}

QString OracleNumberFormat::format(qint64 value, QChar decimal, QChar group) const {
    // Negating as unsigned is defined even for the smallest qint64, whose magnitude does not fit
    // the signed type.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString integer = magnitude == 0 ? QString() : QString::number(magnitude);
    return layout(value < 0, rounded({integer, QString()}, static_cast<int>(m_fraction.size())), decimal,
                  group);
}

QString OracleNumberFormat::layout(bool negative, const Digits& digits, QChar decimal, QChar group) const {
    // Positions count digit elements only, not group markers: '9G990' has 4 positions and
    // firstZero 3.
    qsizetype positions = 0;
    qsizetype firstZero = -1;
    for (const Element element : m_integer) {
        if (element == Element::Zero && firstZero < 0)
            firstZero = positions;
        if (element == Element::Nine || element == Element::Zero)
            ++positions;
    }
    // Tested after rounding, because a carry can add a digit: 99.6 under '99' is 100 and prints
    // '###'.
    if (digits.integer.size() > positions)
        return QString(m_width + 1, QLatin1Char('#'));

    QString fraction = digits.fraction;
    if (m_fillMode) {
        // Stops at the first '0' element or non-zero digit from the right: 2 under 'FM9.099' keeps
        // '2.0'.
        qsizetype keep = fraction.size();
        while (keep > 0 && m_fraction.at(keep - 1) == Element::Nine &&
               fraction.at(keep - 1) == QLatin1Char('0'))
            --keep;
        fraction.truncate(keep);
    }

    // Digit per integer position; a null QChar where nothing prints.
    const qsizetype firstValueDigit = positions - digits.integer.size();
    QVector<QChar> integerDigits(positions);
    for (qsizetype p = 0; p < positions; ++p) {
        if (p >= firstValueDigit)
            integerDigits[p] = digits.integer.at(p - firstValueDigit);
        else if (firstZero >= 0 && p >= firstZero)
            integerDigits[p] = QLatin1Char('0');
    }
    const bool anyDigit =
        std::any_of(integerDigits.cbegin(), integerDigits.cend(), [](QChar c) { return !c.isNull(); }) ||
        !fraction.isEmpty();
    // Looks at the fraction after fill mode trimmed it: zero under 'FM9.99' has lost both decimals
    // and prints '0.', while under '9.99' the fraction remains and no '0' is added.
    if (!anyDigit && positions > 0)
        integerDigits[positions - 1] = QLatin1Char('0');
    // Uses the rounded digits, so that -0.004 under '0.00' prints without a minus.
    const bool isZero =
        digits.integer.isEmpty() && std::all_of(digits.fraction.cbegin(), digits.fraction.cend(),
                                                [](QChar c) { return c == QLatin1Char('0'); });

    int blanks = 0;
    QString printed;
    qsizetype p = 0;
    for (const Element element : m_integer) {
        if (element == Element::Nine || element == Element::Zero) {
            const QChar digit = integerDigits.at(p++);
            if (digit.isNull())
                ++blanks;
            else
                printed += digit;
        } else if (printed.isEmpty()) {
            // A marker left of the first printed digit becomes a blank, which keeps the width:
            // 1234 under '9G999G999' has 4 blanks, then the sign column and '1.234' with '.' as
            // group, 10 characters in all.
            ++blanks;
        } else {
            printed += element == Element::Group ? group : QLatin1Char(',');
        }
    }
    if (m_hasDecimal)
        printed += m_literalDecimal ? QLatin1Char('.') : decimal;
    printed += fraction;

    // The sign follows the blanks and touches the number: -7 under '999' is '  -7'.
    const QString sign = negative && !isZero ? QStringLiteral("-") : QString();
    if (m_fillMode)
        return sign + printed;
    // Dropped fraction zeros only happen in fill mode, so the fixed width holds here.
    return QString(blanks, QLatin1Char(' ')) + (sign.isEmpty() ? QStringLiteral(" ") : sign) + printed;
}

QString OracleNumberFormat::plain(double value, QChar decimal) {
    const Digits digits = digitsOf(std::fabs(value));
    // Unlike a model of '9' positions, a value below 1 gets its leading zero here: -0.5 prints
    // '-0.5'.
    QString text = digits.integer.isEmpty() ? QStringLiteral("0") : digits.integer;
    if (!digits.fraction.isEmpty())
        text += decimal + digits.fraction;
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace r10::hostdb
