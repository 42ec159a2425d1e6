/*
 * Pins down how ConnectionText::parse reads a host's connection text and what value() and
 * isEmpty() then report. Qt Test calls each _data slot first to fill a table, then runs the slot
 * of the same name once per row. The rows are independent, since every run parses its own text. An
 * absent key and an empty value both compare equal to an empty string here, so callers cannot tell
 * them apart by that comparison.
 */
#include "frame/ConnectionText.h"

#include <QStringEncoder>
#include <QTest>

using r10::frame::ConnectionText;

class TstConnectionText : public QObject {
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void blankText_data();
    void blankText();
};

void TstConnectionText::value_data() {
    QTest::addColumn<bool>("nullPointer");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("key in lower case")
        << false << QByteArray("server name=sqlite:/a.db\r\nUSER NAME=R10") << "SERVER NAME"
        << "sqlite:/a.db";
    // The blank stays part of the key: the line defines "SERVER NAME ", so looking up "SERVER
    // NAME" finds nothing.
    QTest::newRow("blank before equals") << false << QByteArray("SERVER NAME =sqlite:/a.db") << "SERVER NAME"
                                         << "";
    // Only the first equals sign separates key from value; the rest, "a=b==c", belongs to the
    // password.
    QTest::newRow("equals inside password") << false << QByteArray("PASSWORD=a=b==c\r\n") << "PASSWORD"
                                            << "a=b==c";
    // Both lines match because case is ignored in keys, and the earlier one supplies "um".
    QTest::newRow("first line wins") << false << QByteArray("PASSWORD=um\r\nPassword=dois") << "PASSWORD"
                                     << "um";
    QTest::newRow("not trimmed") << false << QByteArray("USER NAME= r10 \r\n") << "USER NAME"
                                 << " r10 ";
    QTest::newRow("missing company") << false << QByteArray("USER NAME=R10") << "DEFAULT COMPANY"
                                     << "";
    QTest::newRow("empty company") << false << QByteArray("DEFAULT COMPANY=\r\nX=1") << "DEFAULT COMPANY"
                                   << "";
    QTest::newRow("CR LF") << false << QByteArray("USER NAME=R10\r\nDEFAULT COMPANY=15") << "DEFAULT COMPANY"
                           << "15";
    QTest::newRow("CR") << false << QByteArray("USER NAME=R10\rDEFAULT COMPANY=15") << "DEFAULT COMPANY"
                        << "15";
    QTest::newRow("LF") << false << QByteArray("USER NAME=R10\nDEFAULT COMPANY=15") << "DEFAULT COMPANY"
                        << "15";
    QTest::newRow("CR then LF ends one line")
        << false << QByteArray("USER NAME=R10\r\n\nPASSWORD=x\r") << "USER NAME"
        << "R10";
    // The bare "PASSWORD" line must not count as the first match, or the lookup would give an
    // empty value instead of "x".
    QTest::newRow("line without equals") << false << QByteArray("PASSWORD\r\nPASSWORD=x") << "PASSWORD"
                                         << "x";
    // The system's encoding: UTF-8 on Linux, the ANSI code page on Windows (1252 in Brazil).
    QStringEncoder system(QStringEncoder::System);
    QTest::newRow("system encoding") << false << QByteArray(system.encode(QStringLiteral("PASSWORD=sçnha")))
                                     << "PASSWORD"
                                     << "sçnha";
    QTest::newRow("byte order mark: UTF-8 on every system")
        << false << QByteArray("\xEF\xBB\xBFSERVER NAME=sqlite:/dados/produ\xc3\xa7\xc3\xa3o.db")
        << "SERVER NAME"
        << "sqlite:/dados/produção.db";
    QTest::newRow("null pointer") << true << QByteArray() << "SERVER NAME"
                                  << "";
}

void TstConnectionText::value() {
    QFETCH(bool, nullPointer);
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // The flag is needed because constData() of a default QByteArray points to an empty string,
    // never to null.
    const ConnectionText parsed = ConnectionText::parse(nullPointer ? nullptr : text.constData());
    QCOMPARE(parsed.value(key), expected);
}

void TstConnectionText::blankText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("blank");

    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("line ends and blanks") << QByteArray("\r\n \t\n") << true;
    QTest::newRow("byte order mark only") << QByteArray("\xEF\xBB\xBF") << true;
    // isEmpty() is about the text, not about usable entries: "x" defines no key, yet it is not
    // blank.
    QTest::newRow("a line without equals") << QByteArray("x") << false;
}

void TstConnectionText::blankText() {
    QFETCH(QByteArray, text);
    QFETCH(bool, blank);

    QCOMPARE(ConnectionText::parse(text.constData()).isEmpty(), blank);
    QVERIFY(ConnectionText::parse(nullptr).isEmpty());
}

// No application object is created, so parsing has to work without one.
QTEST_APPLESS_MAIN(TstConnectionText)
#include "tst_ConnectionText.moc"
