/*
 * Sends output to a temporary file and turns system failures into errors with a reason and a
 * remedy. The file class remembers the first failed write, even one whose result the caller
 * ignored, and write(), checkWrites() and commit() pass it to fail(), which cancels the output and
 * throws. The system's last error is cleared before the calls whose failure is read from it, so
 * that an older one is not reported.
 */
#include "platform/report/export/OutputFile.h"

#include "platform/core/Error.h"
#include "platform/core/OutputTarget.h"
#include "platform/os/FileSystem.h"
#include "platform/os/SystemError.h"

namespace r10::report {

qint64 OutputFile::CheckedSaveFile::writeData(const char* data, qint64 length) {
    qint64 written = 0;
    // If 60 of 100 bytes are taken, the next pass offers the other 40; should that fail, the
    // reason is kept and 60 returned, or -1 had nothing been written.
    while (written < length) {
        os::SystemError::clearLast();
        const qint64 step = QSaveFile::writeData(data + written, length - written);
        if (step <= 0) {
            if (!m_failure.failed())
                m_failure = os::SystemError::lastOrIoError();
            return written > 0 ? written : -1;
        }
        written += step;
    }
    return written;
}

// Messages show the path as given, while the file opened is the resolved one.
OutputFile::OutputFile(const QString& path)
    : m_path(path)
    , m_file(OutputTarget::resolve(path)) {
    os::SystemError::clearLast();
    if (!m_file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.")
                        .arg(path, os::SystemError::last().text(m_file.errorString())));
}

void OutputFile::write(const QByteArray& data) {
    if (m_file.write(data) != data.size())
        fail(m_file.failure());
}

void OutputFile::checkWrites() {
    if (m_file.failure().failed())
        fail(m_file.failure());
}

void OutputFile::commit() {
    checkWrites();
    os::SystemError::clearLast();
    // Flushing first brings out errors of data still buffered, while their own reason is at hand,
    // before the target is touched.
    if (!m_file.flush())
        fail(m_file.failure().failed() ? m_file.failure() : os::SystemError::last());
    os::SystemError::clearLast();
    if (!m_file.commit())
        fail(os::replaceFailure(m_file.fileName(), os::SystemError::last()));
}

void OutputFile::fail(const os::SystemError& error) {
    // Taken before cancelWriting(), which may change the file's error state.
    const QString reason = error.text(m_file.errorString());
    m_file.cancelWriting();
    const bool full = error.cause() == os::SystemError::Cause::DiskFull ||
                      error.cause() == os::SystemError::Cause::QuotaExceeded;
    const QString remedy =
        full ? QStringLiteral("libere espaço ou escolha outro destino")
        : error.cause() == os::SystemError::Cause::InUse
            ? QStringLiteral("feche o programa que o mantém aberto ou escolha outro destino")
            : QStringLiteral("escolha outro destino");
    throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2. Nenhum arquivo existente foi "
                               "alterado; %3.")
                    .arg(m_path, reason, remedy));
}

} // namespace r10::report
