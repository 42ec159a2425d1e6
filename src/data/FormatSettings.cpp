#include "data/FormatSettings.h"

namespace r10::data {

QString& FormatSettings::storage() {
    // A function-local object: the start-up sets it while the library loads, before namespace-scope
    // objects are made.
    static QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

QString FormatSettings::ShortDateFormat() {
    return storage();
}

void FormatSettings::setShortDateFormat(const QString& format) {
    storage() = format;
}

QString FormatSettings::qtFormat() {
    // In Qt's notation "m" is minutes and "M" the month.
    QString format = storage();
    return format.replace(QLatin1Char('m'), QLatin1Char('M'));
}

QString FormatSettings::toShortDate(const QDate& date) {
    return date.toString(qtFormat());
}

QDate FormatSettings::fromShortDate(const QString& text) {
    return QDate::fromString(text, qtFormat());
}

} // namespace r10::data
