#pragma once

#include <QChar>
#include <QString>
#include <QVector>

namespace r10::hostdb {

// The server's number-to-text conversion (TO_CHAR) for the format models the report uses:
// an optional "FM" prefix, digit positions '9' and '0', the decimal marker 'D' (session character)
// or '.', and the group marker 'G' (session character) or ','.
//
// Oracle's rules, as reproduced here:
// - The value is rounded half away from zero to as many decimals as the model has fraction digits.
// - Integer digits are right-aligned on the integer digit positions. A position left of every
//   digit of the value prints '0' when it lies at or right of the model's first '0', otherwise
//   nothing ('9' suppresses leading zeros). When no digit at all would print (zero with no forced
//   position), a '0' takes the last integer position: to_char(0,'9999') = '0'.
// - A group marker prints only when a digit printed to its left.
// - Without FM the text has a fixed width: one character per element plus one for the sign, the
//   unprinted positions as leading blanks, then '-' or a blank: to_char(7,'00') = ' 07'.
//   With FM there are no blanks, and trailing fraction zeros on '9' positions are dropped.
// - A value with more integer digits than positions gives '#' over the whole width (model
//   length, without FM, plus one).
class OracleNumberFormat {
public:
    // Throws r10::Error (ORA-01481) for a model with elements outside the set above.
    explicit OracleNumberFormat(const QString& model);

    QString format(double value, QChar decimal, QChar group) const;
    QString format(qint64 value, QChar decimal, QChar group) const;

    // TO_CHAR of a number without a model: the shortest plain decimal text (up to 15 significant
    // digits, no exponent), with the given decimal character.
    static QString plain(double value, QChar decimal);

private:
    enum class Element { Nine, Zero, Group, LiteralGroup };
    // A magnitude as decimal digits: integer part without leading zeros, fraction part.
    struct Digits {
        QString integer;
        QString fraction;
    };

    static Digits digitsOf(double magnitude);
    static Digits rounded(Digits digits, int decimals);
    QString layout(bool negative, const Digits& digits, QChar decimal, QChar group) const;

    bool m_fillMode = false;
    int m_width = 0; // characters of the model without FM
    QVector<Element> m_integer;
    bool m_hasDecimal = false;
    bool m_literalDecimal = false;
    QVector<Element> m_fraction; // Nine or Zero only
};

} // namespace r10::hostdb
