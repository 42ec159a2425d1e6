// Test fixture step: makes the host databases the host programs connect to, and the connection
// texts a host would hand to the module, in $R10_TEST_TMP:
//   host_dlopen.db     the fixture database (user R10)
//   host_dlopen.conn   its connection text
//   host_wrong.conn    the same with a wrong password
//   host_oracle.conn   an Oracle connect identifier
//   host_empty.conn    an empty text
//   relatório ph/banco ação.db  a database in a folder with accents, user INSPETOR with an
//                      accented password
//   host_accented.conn its connection text in UTF-8, after a byte order mark
//   host_ansi.conn     the same text in the system's encoding, as the host hands it over (the ANSI
//                      code page on Windows: Windows-1252 in Brazil)
//   host_clock.db      a database whose server clock runs four hours ahead of the computer's
//   host_clock.conn    its connection text
//   host_demo.db       a slaughter day of the demo plant dated today, the day the report window
//                      opens on: some 70 pages for the preview to build while it is shown
//   host_demo.conn     its connection text (user R10, company 1)

#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cstdio>
#include <exception>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        using r10::test::scratchPath;
        using r10::test::TestDatabase;
        const TestDatabase db = TestDatabase::hostCompanies(scratchPath(QStringLiteral("host_dlopen.db")));
        const QString folder = QFileInfo(db.path()).path();
        const QByteArray text = db.connectionText(QStringLiteral("15"));
        writeFile(folder + QStringLiteral("/host_dlopen.conn"), text);
        QByteArray wrong = text;
        wrong.replace("PASSWORD=" + db.user().password.toUtf8(), "PASSWORD=errada");
        writeFile(folder + QStringLiteral("/host_wrong.conn"), wrong);
        writeFile(folder + QStringLiteral("/host_oracle.conn"),
                  "SERVER NAME=//servidor:1521/ORCL\r\nUSER NAME=R10\r\nPASSWORD=x\r\n");
        writeFile(folder + QStringLiteral("/host_empty.conn"), "");

        QDir(folder).mkpath(QStringLiteral("relatório ph"));
        const TestDatabase accented =
            TestDatabase::hostCompanies(scratchPath(QStringLiteral("relatório ph/banco ação.db")));
        const QString password = QStringLiteral("maçã=ç");
        r10::hostdb::HostDatabase::open(accented.path()).addUser(QStringLiteral("INSPETOR"), password, {15});
        writeFile(folder + QStringLiteral("/host_accented.conn"),
                  "\xEF\xBB\xBFSERVER NAME=" + accented.serverName().toUtf8() +
                      "\r\nUSER NAME=inspetor\r\nPASSWORD=" + password.toUtf8() + "\r\nDEFAULT COMPANY=15");
        QStringEncoder system(QStringEncoder::System);
        writeFile(folder + QStringLiteral("/host_ansi.conn"),
                  system.encode(QStringLiteral("SERVER NAME=") + accented.serverName() +
                                QStringLiteral("\r\nUSER NAME=inspetor\r\nPASSWORD=") + password +
                                QStringLiteral("\r\nDEFAULT COMPANY=15")));

        const TestDatabase clock = TestDatabase::hostCompanies(scratchPath(QStringLiteral("host_clock.db")));
        r10::hostdb::HostDatabase::open(clock.path()).setServerClockOffset(qint64(4) * 3600);
        writeFile(folder + QStringLiteral("/host_clock.conn"), clock.connectionText(QStringLiteral("15")));
        const TestDatabase demo(scratchPath(QStringLiteral("host_demo.db")),
                                {db.user().name, db.user().password, db.user().rolePassword, {1, 2}});
        r10::hostdb::DemoOptions day;
        day.days = 1;
        day.start = QDate::currentDate();
        day.animalsPerDay = 3000;
        day.chambers = 12;
        r10::hostdb::HostDatabase demoDatabase = r10::hostdb::HostDatabase::open(demo.path());
        r10::hostdb::DemoDataGenerator(day).fill(demoDatabase);
        writeFile(folder + QStringLiteral("/host_demo.conn"), demo.connectionText(QStringLiteral("1")));
        std::printf("host databases and connection texts in %s\n", qPrintable(folder));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
