#include "reports/ph_register/ReportFilter.h"

namespace r10::ph {

QString ReportFilter::headingText(const QStringList& entries) {
    const QString text = entries.join(QStringLiteral(", "));
    return text.trimmed().isEmpty() ? QStringLiteral("<Todas>") : text;
}

} // namespace r10::ph
