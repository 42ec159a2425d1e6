/*
 * Unpacks through Qt's private QZipReader, whose status is checked before the member is read.
 */
#include "support/Zip.h"

#include <QtGui/private/qzipreader_p.h>

namespace r10::test {

QByteArray zipMember(const QString& zipPath, const QString& member) {
    const QZipReader zip(zipPath);
    return zip.status() == QZipReader::NoError ? zip.fileData(member) : QByteArray();
}

} // namespace r10::test
