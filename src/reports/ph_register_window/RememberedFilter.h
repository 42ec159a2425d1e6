#pragma once

#include "reports/ph_register/ReportFilter.h"

#include <QString>

#include <optional>

namespace r10::ph {

// What the user last asked the filter window for, kept between its showings in the user's own
// settings (QSettings, an INI file in the user's configuration folder): the line, the situation
// and the three lists as typed. The date is not kept: the window starts on today, the day an
// inspector usually reports.
struct RememberedFilter {
    double lineId = 0;
    int situation = ReportFilter::Todas;
    QString qualifications;
    QString lots;
    QString chambers;

    // Nothing when the user never ran a report (or the settings cannot be read).
    static std::optional<RememberedFilter> load();
    void save() const;
    static void forget();
};

} // namespace r10::ph
