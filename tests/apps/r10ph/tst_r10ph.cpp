// The r10ph program as a user meets it first: help and version wherever they are asked for, the
// commands it lists, and wrong calls refused in Portuguese with exit status 2.

#include "support/Program.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using Run = r10::test::ProgramRun;

// Both tests reach the program only through this call. R10PH_PATH is fixed at build time, and the
// result keeps standard output and standard error apart, so a test can demand text on one and
// silence on the other.
Run r10ph(const QStringList& arguments) {
    return r10::test::runProgram(QStringLiteral(R10PH_PATH), arguments);
}

} // namespace

// Qt Test pairs each test with the slot of the same name plus _data and runs it once per row. The
// column names and types set there must match the QFETCH calls in the test.
class tst_R10ph : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void refuses_data();
    void refuses();
};

void tst_R10ph::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // texts the standard output holds

    // One list serves the three spellings of the program's help, so they are held to the same
    // texts. The line break after a command name requires the name to end its line in the listing.
    const QStringList program{QStringLiteral("Uso: r10ph COMANDO"), QStringLiteral("r10ph report\n"),
                              QStringLiteral("r10ph summary\n"), QStringLiteral("r10ph db demo\n"),
                              QStringLiteral("Código de saída: 0 concluído, 1 falha, 2 uso incorreto.")};
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << program;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << program;
    QTest::newRow("help") << QStringList{QStringLiteral("help")} << program;

    // The closing line break matters because the text is only searched for: with R10_VERSION 1.2,
    // an answer of 1.2.1 would pass without it.
    const QString version = QStringLiteral("r10ph %1\n").arg(QStringLiteral(R10_VERSION));
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringList{version};
    QTest::newRow("report --version")
        << QStringList{QStringLiteral("report"), QStringLiteral("--version")} << QStringList{version};

    // Each value says what it is: the ids and codes a user would otherwise guess.
    const QStringList report{
        QStringLiteral("Uso: r10ph report --connection ARQUIVO --line ID --date DATA [opções]"),
        QStringLiteral("--line ID"),
        QStringLiteral("id da linha de produção"),
        QStringLiteral("DD/MM/AAAA ou AAAA-MM-DD"),
        QStringLiteral("--chamber CÓDIGO"),
        QStringLiteral("código da câmara, como na pesquisa de câmaras"),
        QStringLiteral("--qualification SIGLA"),
        QStringLiteral("--lot N"),
        QStringLiteral("número do lote do dia"),
        QStringLiteral("--copies N"),
        QStringLiteral("--pages A-B"),
        QStringLiteral("Código de saída: 0 concluído, 1 falha, 2 uso incorreto.")};
    QTest::newRow("report --help") << QStringList{QStringLiteral("report"), QStringLiteral("--help")}
                                   << report;
    QTest::newRow("help report") << QStringList{QStringLiteral("help"), QStringLiteral("report")} << report;
    // Help has to win over the check for required options: --connection and --date are absent
    // here, and exit status 0 is still expected.
    QTest::newRow("report -h beside other options")
        << QStringList{QStringLiteral("report"), QStringLiteral("--line"), QStringLiteral("1"),
                       QStringLiteral("-h")}
        << report;
    QTest::newRow("db --help") << QStringList{QStringLiteral("db"), QStringLiteral("--help")}
                               << QStringList{QStringLiteral("r10ph db init\n"),
                                              QStringLiteral("r10ph db user add\n")};
    QTest::newRow("db demo --help") << QStringList{QStringLiteral("db"), QStringLiteral("demo"),
                                                   QStringLiteral("--help")}
                                    << QStringList{QStringLiteral("Uso: r10ph db demo ARQUIVO [opções]"),
                                                   QStringLiteral("--days N"), QStringLiteral("de 1 a 3660")};
    QTest::newRow("summary --help") << QStringList{QStringLiteral("summary"), QStringLiteral("--help")}
                                    << QStringList{QStringLiteral("--connection ARQUIVO")};
}

void tst_R10ph::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const Run run = r10ph(arguments);
    // Status 0 and an empty standard error are both required, so a stray warning fails the row
    // even when the help text is complete.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    for (const QString& text : expected)
        QVERIFY2(run.out.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + run.out));
}

void tst_R10ph::refuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line of the standard error

    QTest::newRow("unknown option") << QStringList{QStringLiteral("--verbose")}
                                    << QStringLiteral("Erro: Opção desconhecida: --verbose");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("relatorio")}
                                     << QStringLiteral("Comando desconhecido: relatorio");
    QTest::newRow("help of an unknown command")
        << QStringList{QStringLiteral("help"), QStringLiteral("relatorio")}
        << QStringLiteral("Comando desconhecido: relatorio");
    QTest::newRow("unknown db action") << QStringList{QStringLiteral("db"), QStringLiteral("apagar")}
                                       << QStringLiteral("Comando desconhecido: db apagar");
    // The whole first line is compared, so these adjacent literals, which the compiler joins into
    // one, must give the message exactly, including the space where they meet.
    QTest::newRow("report without options")
        << QStringList{QStringLiteral("report")}
        << QStringLiteral(
               "Erro: Falta a opção --connection ARQUIVO: arquivo com o texto de conexão que o host "
               "entrega ao DBSyncXE.");
    // The test never creates c.txt: the surplus argument has to be reported before any failure to
    // read the connection file.
    QTest::newRow("summary with an argument")
        << QStringList{QStringLiteral("summary"), QStringLiteral("--connection=c.txt"),
                       QStringLiteral("extra")}
        << QStringLiteral("Erro: Argumento inesperado: \"extra\".");
    // The letters count as one long option, hence --xyz in the message rather than a complaint
    // about x alone.
    QTest::newRow("bundled letters") << QStringList{QStringLiteral("report"), QStringLiteral("-xyz")}
                                     << QStringLiteral("Erro: Opção desconhecida: --xyz");
}

void tst_R10ph::refuses() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = r10ph(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // Only the text before the first line break is compared, and for equality: a message with
    // anything added at its end fails, while the hint on later lines is left to the pattern below.
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), message);
    // What follows says where to look: the command's help, or the help itself.
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral("--help\" para ver as opções|\nUso: r10ph"))),
             qPrintable(run.err));
}

// The guiless main creates a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(tst_R10ph)
#include "tst_r10ph.moc"
