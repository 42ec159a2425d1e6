#pragma once

#include "platform/report/export/PdfMetadata.h"
#include "reports/ph_register/PhRegisterData.h"
#include "reports/ph_register/ReportFilter.h"

namespace r10::ph {

class PhRegisterReport;

// The document properties of a pH register file, for archives and auditors: the title names the
// line and the slaughter date, the author is the user who produced it, the subject echoes the
// filter.
class PhRegisterMetadata {
public:
    // "Registro de pH em Meias Carcaças – <line> – dd/mm/yyyy".
    static QString title(const QString& lineDescription, const QDate& slaughterDate);
    // lists: the heading texts of the filter's lists (PhRegisterData::filterLists()).
    static report::PdfMetadata of(const ReportFilter& filter, const PhRegisterData::FilterLists& lists,
                                  const QString& lineDescription, const QString& user);
    // The properties of the report's last open(): its filter, the description of its line (from
    // cds_LinhaProducao, opened when it is not) and the user of its connection.
    static report::PdfMetadata of(PhRegisterReport& report);
};

} // namespace r10::ph
