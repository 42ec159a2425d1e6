#pragma once

#include <QByteArray>
#include <QString>

namespace r10::test {

// One member of a zip file (an XLSX workbook), unpacked as a spreadsheet program reads it; empty
// when the file or the member is not there.
QByteArray zipMember(const QString& zipPath, const QString& member);

} // namespace r10::test
