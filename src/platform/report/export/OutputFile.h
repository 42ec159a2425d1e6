#pragma once

#include "platform/os/SystemError.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace r10::report {

// A file written in full or not at all: the output goes to a temporary file in the target folder
// and replaces the target only on commit(). Destroyed without commit (an exception on the way),
// it leaves no partial file behind and the previous file as it was.
//
// Every write through device() is checked: a short or failed write (a full disk) is remembered,
// and commit() then refuses to replace the target.
class OutputFile {
public:
    // Throws r10::UserError when the target may not be replaced (OutputTarget), r10::Error when the
    // temporary file cannot be created.
    explicit OutputFile(const QString& path);

    QIODevice& device() { return m_file; }
    // Writes all of data; throws r10::Error with the system's reason when it cannot.
    void write(const QByteArray& data);
    // Throws r10::Error with the system's reason when a write through device() failed.
    void checkWrites();
    // Throws r10::Error with the system's reason when any write failed or the target cannot be
    // replaced; the previous file is then left as it was.
    void commit();

private:
    // Retries the rest of a short write, so that the system reports why it stopped, and keeps the
    // first failure.
    class CheckedSaveFile : public QSaveFile {
    public:
        using QSaveFile::QSaveFile;
        const os::SystemError& failure() const { return m_failure; }

    protected:
        qint64 writeData(const char* data, qint64 length) override;

    private:
        os::SystemError m_failure;
    };

    [[noreturn]] void fail(const os::SystemError& error);

    QString m_path;
    CheckedSaveFile m_file;
};

} // namespace r10::report
