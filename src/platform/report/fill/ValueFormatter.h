#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace r10::report {

// Turns field values into the texts a report prints, by display formats in the layout's notation.
//
// Numbers: sections "positive;negative;zero" of '0' (digit), '#' (optional digit), '.' (decimal
// separator) and ',' (thousands grouping), e.g. "#,0.00", "0.00", "#,0", "0", "#,0.00;-#,0.00".
// Values are rounded half away from zero on their shortest decimal text (15 significant digits),
// so 6.125 gives "6,13" and 1.005 gives "1,01". With one section a negative value gets a leading
// minus; a value that rounds to zero prints without one. Without a format a number prints in its
// shortest plain form (no grouping, decimals only when it has them).
// Dates: "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss" (d, m, yy, h, n, s tokens; "m" after "h" means minutes).
// The locale gives the separators (Brazilian Portuguese by default: "1.234,56").
class ValueFormatter {
public:
    explicit ValueFormatter(const QLocale& locale = QLocale(QLocale::Portuguese, QLocale::Brazil));

    // Null values print as nothing; blankWhenZero blanks a numeric zero. Texts print as they are.
    QString format(const QVariant& value, const QString& displayFormat, bool blankWhenZero = false) const;
    QString formatNumber(double value, const QString& displayFormat) const;
    QString formatDateTime(const QDateTime& value, const QString& displayFormat) const;

private:
    QString plainNumber(double value) const;
    QString numberSection(double absValue, const QString& section) const;

    QLocale m_locale;
};

} // namespace r10::report
