#pragma once

#include <QSaveFile>
#include <QString>

namespace r10::report {

// A file written in full or not at all: the output goes to a temporary file in the target folder
// and replaces the target only on commit(). Destroyed without commit (an exception on the way),
// it leaves no partial file behind.
class OutputFile {
public:
    // Throws r10::Error when the temporary file cannot be created.
    explicit OutputFile(const QString& path);

    QIODevice& device() { return m_file; }
    // Throws r10::Error when the data cannot be written or the target replaced.
    void commit();

private:
    QSaveFile m_file;
};

} // namespace r10::report
