#include "platform/report/export/OutputFile.h"

#include "platform/core/Error.h"

namespace r10::report {

OutputFile::OutputFile(const QString& path)
    : m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly))
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo '%1': %2").arg(path, m_file.errorString()));
}

void OutputFile::commit() {
    if (!m_file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo '%1': %2")
                        .arg(m_file.fileName(), m_file.errorString()));
}

} // namespace r10::report
