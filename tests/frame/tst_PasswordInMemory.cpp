// The user's password is gone from the process's memory once the session has logged in, as
// DBSyncXE and r10ph log in (a core dump of a report in progress held it twice). The test keeps the
// password only masked, hands it over in one buffer it wipes itself, and then reads every writable
// mapping of its own memory through /proc/self/mem, freed memory included, for the password in
// UTF-8 and in UTF-16.

#include "data/TGlobal_Library.h"
#include "frame/ModuleSession.h"
#include "hostdb/HostDatabase.h"
#include "platform/core/Secret.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

namespace {

using r10::test::TestDatabase;

constexpr char Mask = 0x5A;

// Whether the bytes masked (each XOR Mask) lie anywhere in the process's writable memory. Memory is
// compared byte by byte against the mask, so no plain copy of them is ever made here but the memory
// read, emptied afterwards.
bool inMemory(const QByteArray& masked) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QFile memory(QStringLiteral("/proc/self/mem"));
    if (!maps.open(QIODevice::ReadOnly) || !memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        qFatal("cannot read this process's memory through /proc");
    const QList<QByteArray> regions = maps.readAll().split('\n');
    constexpr qint64 ChunkBytes = qint64{1} << 20;
    constexpr qint64 LargestRegion = qint64{1} << 30; // larger ones are the sanitizer's reserves
    QByteArray chunk(ChunkBytes + masked.size(), '\0');
    // What was read is a copy of the memory found: emptied before it is let go (AddressSanitizer
    // keeps freed memory aside, where the next search would find it).
    const auto emptied = qScopeGuard([&chunk] { chunk.fill('\0'); });
    const char first = char(masked.at(0) ^ Mask);
    for (const QByteArray& region : regions) {
        const QList<QByteArray> fields = region.simplified().split(' ');
        if (fields.size() < 2 || !fields.at(1).startsWith("rw"))
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        const qint64 start = qint64(range.at(0).toULongLong(nullptr, 16));
        const qint64 end = qint64(range.at(1).toULongLong(nullptr, 16));
        if (end - start > LargestRegion)
            continue;
        for (qint64 at = start; at < end; at += ChunkBytes) {
            const qint64 wanted = std::min(ChunkBytes + masked.size() - 1, end - at);
            if (!memory.seek(at))
                break;
            const qint64 got = memory.read(chunk.data(), wanted);
            for (qint64 i = 0; i + masked.size() <= got; ++i) {
                if (chunk.at(i) != first)
                    continue;
                qsizetype j = 1;
                while (j < masked.size() && char(chunk.at(i + j) ^ Mask) == masked.at(j))
                    ++j;
                if (j == masked.size())
                    return true;
            }
        }
    }
    return false;
}

} // namespace

class tst_PasswordInMemory : public QObject {
    Q_OBJECT

private slots:
    void goneAfterTheLogin();
};

void tst_PasswordInMemory::goneAfterTheLogin() {
    // A password of letters made here, kept masked as UTF-8 and as UTF-16 (little endian).
    QByteArray utf8;
    QByteArray utf16;
    for (int i = 0; i < 24; ++i) {
        const char letter = char('a' + QRandomGenerator::global()->bounded(26));
        utf8 += char(letter ^ Mask);
        utf16 += char(letter ^ Mask);
        utf16 += char(0 ^ Mask);
    }
    const TestDatabase db(r10::test::scratchPath(QStringLiteral("password-in-memory.db")));
    qputenv("R10_ROLE_PASSWORD", TestDatabase::DefaultUser.rolePassword.toUtf8());
    {
        QString password;
        for (const char letter : utf8)
            password += QChar(char16_t(char(letter ^ Mask)));
        r10::hostdb::HostDatabase::open(db.path()).addUser(QStringLiteral("MEMORIA"), password, {1});
        r10::wipeSecret(password);
    }

    QByteArray text = "SERVER NAME=" + db.serverName().toUtf8() + "\nUSER NAME=MEMORIA\nPASSWORD=";
    for (const char letter : utf8)
        text += char(letter ^ Mask);
    text += "\nDEFAULT COMPANY=1\n";
    // The search finds what is there.
    QVERIFY(inMemory(utf8));

    r10::frame::ModuleSession session;
    session.connect(text.constData());
    r10::wipeSecret(text);
    QVERIFY(r10::data::TGlobal_Library::mainConnection().isOpen());

    QVERIFY2(!inMemory(utf8), "the password is still in memory as UTF-8");
    QVERIFY2(!inMemory(utf16), "the password is still in memory as UTF-16");
}

QTEST_GUILESS_MAIN(tst_PasswordInMemory)
#include "tst_PasswordInMemory.moc"
