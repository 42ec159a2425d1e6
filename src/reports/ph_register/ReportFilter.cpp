#include "reports/ph_register/ReportFilter.h"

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

} // namespace r10::ph
