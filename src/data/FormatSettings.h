#pragma once

#include <QDate>
#include <QString>

namespace r10::data {

// The module-wide date format, set by the module's start-up. Formats use the module's notation:
// d day, m month, y year ("dd/mm/yyyy"); every date the module writes or reads as text with the
// short date format goes through here.
class FormatSettings {
public:
    static QString ShortDateFormat();
    static void setShortDateFormat(const QString& format);

    // The date as text in the short date format.
    static QString toShortDate(const QDate& date);
    // The text as a date; an invalid date when the text does not match the format.
    static QDate fromShortDate(const QString& text);

private:
    static QString& storage();
    static QString qtFormat();
};

} // namespace r10::data
