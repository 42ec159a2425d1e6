/*
 * Turns filter values into heading texts and typed text into whole numbers, without touching a
 * window or the database.
 */
#include "reports/ph_register/ReportFilter.h"

#include <QRegularExpression>

namespace r10::ph {

QString ReportFilter::headingText(const QStringList& entries) {
    const QString text = entries.join(QStringLiteral(", "));
    return text.trimmed().isEmpty() ? QStringLiteral("<Todas>") : text;
}

QString ReportFilter::situationText(int situation) {
    // As Q_Relatorio's SITUACAO_FILTRO decodes it: anything but 0 and 1 reads "Todas".
    switch (situation) {
    case Conforme:
        return QStringLiteral("Conforme");
    case NaoConforme:
        return QStringLiteral("Não Conforme");
    default:
        return QStringLiteral("Todas");
    }
}

std::optional<qint64> ReportFilter::wholeNumber(const QString& text) {
    // Only spaces may lead, so a tab is refused. The range is left to toInt(): "  +12" gives 12,
    // while "2147483648" matches the pattern but overflows an int, so the result is nothing.
    static const QRegularExpression pattern(QStringLiteral("^ *([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace r10::ph
