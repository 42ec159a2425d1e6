#pragma once

#include <QString>

namespace r10::test {

// A small file system of a test's own: a tmpfs of a given size mounted on a new folder, so that a
// test can fill it and see a write fail for lack of space. Mounting needs root (CI runs as root);
// elsewhere isMounted() is false and skipReason() says why. The destructor unmounts it and removes
// the folder.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const;

    // Fills the disk with a filler file until a write fails, then frees leaveFree bytes of it
    // (rounded up to whole blocks), so that what a test writes next has no more room than that.
    void fill(qint64 leaveFree = 0);

private:
    QString m_path;
    QString m_skipReason;
    bool m_mounted = false;
};

} // namespace r10::test
