#pragma once

#include "platform/report/definition/Band.h"

#include <QString>

namespace r10::report {

// Rows with the same value of field form one group, framed by a header and a footer band. The
// footer prints with the group's last row current.
struct Group {
    QString name;
    QString field;
    // Every group but the first begins on a new page.
    bool newPage = false;
    // The header prints again (and its before-print event runs again) at the top of every further
    // page the group takes.
    bool reprintHeader = true;
    Band header;
    Band footer;
};

} // namespace r10::report
