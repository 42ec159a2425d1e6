// r10ph report, run as the program it is, on a real embedded host database: what it writes (PDF
// checked with the poppler tools against the JSON dump of the same pages) and how it refuses bad
// invocations without leaving an output file behind.

#include "hostdb/HostDatabase.h"
#include "hostdb/SqliteStatement.h"
#include "platform/db/Connection.h"
#include "platform/os/FileSystem.h"
#include "platform/report/archive/ReportArchive.h"
#include "support/Fixture.h"
#include "support/Program.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"
#include "support/Zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using r10::test::Fixture;
using r10::test::TestDatabase;

namespace {

// The filter strings in the tests write this date by hand as 14/12/2026 or 2026-12-14, so a change
// here must reach them too. The opening printed for this day is 15/12/2026 08:30, yet a filter on
// 15/12/2026 finds nothing: the day given to the fixture is the one filtered on, not the printed
// one.
const QDate Day(2026, 12, 14);

using Run = r10::test::ProgramRun;

Run execute(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = {}) {
    return r10::test::runProgram(program, arguments, environment);
}

// What a path is, as the system sees it: kind, link or not, identity, size and, for a regular file,
// its bytes.
QString stateOf(const QString& path) {
    // Kind and link are asked separately because a link whose target is gone can be Missing and
    // still be there. The "missing" answer is kept for a path with nothing at all behind it, so a
    // link left by a test still counts as a state.
    const r10::os::FileKind kind = r10::os::fileKind(path);
    const bool link = r10::os::isSymbolicLink(path);
    if (kind == r10::os::FileKind::Missing && !link)
        return QStringLiteral("missing");
    // Volume and index tell a rewritten file from an untouched one even when the bytes are equal:
    // an output put in place by a rename would have the same hash but another identity.
    const auto identity = r10::os::fileIdentity(path);
    QFile file(path);
    // Nothing but a regular file is opened, since reading a FIFO could block and a device may have
    // no end. Other kinds, and a file that cannot be opened, are hashed as empty bytes, so for
    // them the kind, identity and size carry the comparison.
    const QByteArray bytes =
        kind == r10::os::FileKind::Regular && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return QStringLiteral("%1 %2 %3:%4 %5 %6")
        .arg(static_cast<int>(kind))
        .arg(link)
        .arg(identity ? identity->volume : 0)
        .arg(identity ? identity->index : 0)
        .arg(QFileInfo(path).size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

// r10ph without the role password in its environment: for what needs no database.
Run r10phAlone(const QStringList& arguments) {
    // The system environment is the base so that the program still finds what it needs to start.
    // The password is removed explicitly because the shell that runs the tests may have it set,
    // which would hide a command that wrongly depends on it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("R10_ROLE_PASSWORD"));
    return execute(QStringLiteral(R10PH_PATH), arguments, environment);
}

// "Key:   value" of pdfinfo's listing.
QString pdfInfo(const QString& path, const QString& key) {
    // The multiline option lets ^ and $ match at each line of the listing, so "Pages:   3" with
    // the key Pages gives "3". A key that is not listed, or a pdfinfo that fails, gives an empty
    // string and the caller's comparison reports it. The key goes into the pattern unescaped and
    // must be plain text.
    const QString info = execute(QStringLiteral("pdfinfo"), {path}).out;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(key), QRegularExpression::MultilineOption)
            .match(info);
    return match.captured(1);
}

// The half-carcass rows of a JSON page dump: lot, seq., half, qualification, SISBOV, pH, status,
// anomaly codes, as printed ("" where nothing prints). A row starts with its first cell, ppShape21.
QList<QStringList> dumpRows(const QString& path) {
    // The position in this list is the column in the resulting row, and it follows the CSV header
    // from "Lote" on: index 0 is the lot, index 5 the pH, index 7 the anomaly codes.
    // csvAndXlsxHoldThePrintedRows compares both sides directly, so an entry moved here breaks
    // that comparison.
    static const QStringList columns{QStringLiteral("ppDBText27"), QStringLiteral("ppDBText9"),
                                     QStringLiteral("ppDBText23"), QStringLiteral("ppDBText22"),
                                     QStringLiteral("ppDBText26"), QStringLiteral("ppDBText25"),
                                     QStringLiteral("ppDBText24"), QStringLiteral("ppDBText11")};
    QFile file(path);
    // An unreadable dump gives no rows rather than a failure here; the caller checks the number of
    // rows before it uses them.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A row is opened with eight empty strings and filled by object name, so a cell the report
    // leaves out stays "" and does not shift the others. This relies on ppShape21 coming before
    // the texts of its row; column texts met before the first row are dropped.
    QList<QStringList> rows;
    for (const auto& page :
         QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pages")).toArray()) {
        for (const auto& value : page.toObject().value(QStringLiteral("elements")).toArray()) {
            const QJsonObject element = value.toObject();
            const QString object = element.value(QStringLiteral("object")).toString();
            if (object == QLatin1String("ppShape21"))
                rows << QStringList(columns.size());
            else if (columns.contains(object) && !rows.isEmpty())
                rows.last()[columns.indexOf(object)] = element.value(QStringLiteral("text")).toString();
        }
    }
    return rows;
}

QStringList sortedWords(const QString& text) {
    // Splitting on any run of white space makes line breaks and spacing irrelevant. Sorting then
    // drops the order but keeps repetitions, so a word printed twice must be found twice on the
    // other side.
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::sort(words.begin(), words.end());
    return words;
}

// A day of two chambers on line 1 of company 1, and the connection text the host would hand over.
struct Day2Chambers {
    // Owns the database; f.path() is the file r10ph opens through the connection text. Tests may
    // add rows through it after construction, as summaryWrapsLongLists does, as long as they do so
    // before they run the program.
    Fixture f;
    QString folder;
    QString connectionFile;
    // Ids returned by the fixture, kept so that a test can hang more lots and openings on the same
    // company, line and qualification. On the command line the tests write the line as a literal
    // 1.
    qint64 co = 0;
    qint64 line = 0;
    qint64 ue = 0;

    Day2Chambers() {
        // Parents come first because the later calls take their ids: the line and the lot need the
        // company, the lot needs the qualification, and the anomalies below use reason 3.
        co = f.company(1);
        line = f.line(co, QStringLiteral("Linha Bovinos"));
        ue = f.qualification(QStringLiteral("UE"));
        const qint64 lot = f.lot(co, 12, ue, Day);
        f.reason(3, QStringLiteral("Contusão"));
        // The sequence runs on across the chambers: 1 to 4 hang in chamber 101 and 5 to 8 in
        // chamber 102. With two halves per animal that makes eight rows for a chamber, a number
        // csvAndXlsxHoldThePrintedRows checks for chamber 102.
        qint64 sequence = 1;
        for (qint64 chamber : {1, 2}) {
            // Chamber code 101 prints as "Câmara: 1", as in the plant.
            const qint64 opening =
                f.opening(f.chamber(100 + chamber, QStringLiteral("Resfriamento"), chamber), line, Day);
            for (int i = 0; i < 4; ++i) {
                const qint64 animal = f.animal(lot, sequence++);
                // Half A alone conforms to UE, and its pH of 5.8 differs from the 6.1 of the
                // second half, so the two rows of an animal can be told apart in every output.
                f.conformsTo(animal, Fixture::HalfA, ue);
                f.half(opening, animal, 1, 5.8);
                f.half(opening, animal, 2, 6.1);
                // The first animal of each chamber gets the anomaly, so a report filtered down to
                // one chamber still has one row with a code and others with an empty cell.
                if (i == 0)
                    f.anomaly(animal, Fixture::HalfA, 3);
            }
        }
        // The folder stands beside the database and takes its name from it, so days built on
        // different database files do not share outputs.
        folder = QFileInfo(f.path()).absolutePath() + QStringLiteral("/r10ph-report-") +
                 QFileInfo(f.path()).completeBaseName();
        QDir().mkpath(folder);
        connectionFile = folder + QStringLiteral("/connection.txt");
        // The path is made absolute so that it means the same file whatever the working directory
        // of the child process. All three values go into the text in one arg call, so a percent
        // sign in the path is not taken for a further placeholder.
        r10::test::writeConnectionFile(
            connectionFile,
            QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=%2\nPASSWORD=%3\nDEFAULT COMPANY=1\n")
                .arg(QFileInfo(f.path()).absoluteFilePath(), TestDatabase::DefaultUser.name,
                     TestDatabase::DefaultUser.password)
                .toUtf8());
    }
    // Runs as well when a failed check returns early from a test, so outputs do not pile up. A
    // symbolic link in the folder is removed itself, not followed, which matters for the link to
    // the database.
    ~Day2Chambers() { QDir(folder).removeRecursively(); }

    // Builds the path and creates nothing. The name may contain a folder, as in "missing/R10.pdf",
    // which is then left for the program to find absent.
    QString output(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // The role password travels in the environment, not among the arguments. The search for the
    // connection option is for the exact argument, so a test that brings its own file must pass
    // "--connection" and the path as two arguments; with "--connection=path" the day's file would
    // be added as well.
    Run r10ph(const QString& command, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R10_ROLE_PASSWORD"), TestDatabase::DefaultUser.rolePassword);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The day's connection file unless the arguments name another.
        const QStringList connection = arguments.contains(QStringLiteral("--connection"))
                                           ? QStringList()
                                           : QStringList{QStringLiteral("--connection"), connectionFile};
        // The command must be the first argument; the connection comes before the test's own
        // arguments, so these can end with whatever the test wants to see refused.
        return execute(QStringLiteral(R10PH_PATH), QStringList{command} + connection + arguments,
                       environment);
    }

    Run report(const QStringList& arguments) const { return r10ph(QStringLiteral("report"), arguments); }
};

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each test once per row of
// the slot with the same name plus _data. Tests build a Day2Chambers of their own, so rows and
// files of one run are not seen by another and a single test can be run by itself. The program is
// started as a separate process, so the checks rest on its exit code, its two output streams and
// the files it leaves.
class tst_R10phReport : public QObject {
    Q_OBJECT

private slots:
    void pdfMatchesJsonDump();
    void acceptedForms();
    void summaryListsWhatTheFilterTakes();
    void summaryWrapsLongLists();
    void absentFilterValuesAreNoted_data();
    void absentFilterValuesAreNoted();
    void emptyReportSaysSoAndIsWritten();
    void refused_data();
    void refused();
    void outputTargetsRefused_data();
    void outputTargetsRefused();
    void connectionFileRefused_data();
    void connectionFileRefused();
    void fullDiskKeepsTheEarlierOutput_data();
    void fullDiskKeepsTheEarlierOutput();
    void lockedDatabaseIsInUse();
    void phThatIsNotANumberFailsNamingTheRow();
    void pdfCarriesTheReportsProperties();
    void csvAndXlsxHoldThePrintedRows();
    void archiveExportedWithoutDatabase();
    void archiveRefused_data();
    void archiveRefused();
    void archiveOfASpecialFileRefused_data();
    void archiveOfASpecialFileRefused();
    void archiveWithoutPagesKeepsThePngSet();
};

// Runs the same filter once for each output, because the program refuses two outputs in one call,
// and then holds the PDF against the dump: page count, paper size, embedded fonts and finally the
// words.
void tst_R10phReport::pdfMatchesJsonDump() {
    Day2Chambers day;
    const QStringList filter{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                             QStringLiteral("14/12/2026")};
    const Run pdf =
        day.report(filter + QStringList{QStringLiteral("--pdf"), day.output(QStringLiteral("r.pdf"))});
    QVERIFY2(pdf.exitCode == 0, qPrintable(pdf.err));
    const Run json =
        day.report(filter + QStringList{QStringLiteral("--json"), day.output(QStringLiteral("r.json"))});
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));
    // Standard error, no terminal here, has one line per step; standard output says what was written.
    for (const auto& [run, file] : {std::pair{pdf, "r.pdf"}, std::pair{json, "r.json"}}) {
        // Compared whole, so an unexpected warning on standard error fails the test as much as a
        // wrong page count does.
        QCOMPARE(run.err, QStringLiteral("3 páginas geradas.\n"));
        QCOMPARE(run.out, QStringLiteral("Relatório gravado em %1 (3 páginas).\n")
                              .arg(day.output(QString::fromLatin1(file))));
    }

    QFile dumpFile(day.output(QStringLiteral("r.json")));
    QVERIFY(dumpFile.open(QIODevice::ReadOnly));
    const QJsonArray pages =
        QJsonDocument::fromJson(dumpFile.readAll()).object().value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), 3); // two chambers, the summary
    QStringList dumpTexts;
    for (const auto& page : pages) {
        for (const auto& element : page.toObject().value(QStringLiteral("elements")).toArray()) {
            // Shapes and other elements have no words to find in the PDF, so the text elements
            // alone are collected.
            if (element.toObject().value(QStringLiteral("kind")).toString() == QLatin1String("text"))
                dumpTexts << element.toObject().value(QStringLiteral("text")).toString();
        }
    }
    // Asked for after the checks on exit codes, messages and page count, which need none of the
    // poppler tools and so have already run by now.
    R10_REQUIRE_TOOL("pdfinfo");
    R10_REQUIRE_TOOL("pdffonts");
    R10_REQUIRE_TOOL("pdftotext");

    const Run info = execute(QStringLiteral("pdfinfo"), {day.output(QStringLiteral("r.pdf"))});
    QCOMPARE(info.exitCode, 0);
    QVERIFY(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    // A4 on its side: 297 mm is 842 points and 210 mm is 595, at 72 points to the inch. An upright
    // page would read 595 x 842 and fail.
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))),
             qPrintable(info.out));

    const Run fonts = execute(QStringLiteral("pdffonts"), {day.output(QStringLiteral("r.pdf"))});
    QCOMPARE(fonts.exitCode, 0);
    // The first two lines of pdffonts are the column titles and the dashes under them. Without the
    // check for an empty list, a PDF with no fonts would pass the loop below untested.
    const QStringList fontRows = fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontRows.isEmpty());
    // The columns are counted from the end because a type such as "CID TrueType" itself contains a
    // blank. The last five are emb, sub, uni and the two numbers of the object id, so in "... yes
    // yes yes 12 0" the fifth from the end is emb.
    for (const QString& row : fontRows) {
        // name, type..., encoding, then emb sub uni: every font is embedded.
        const QStringList columns = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 5 && columns.at(columns.size() - 5) == QLatin1String("yes"),
                 qPrintable(row));
    }

    // The "-" as output file makes pdftotext write to standard output, where the run can capture
    // it.
    const Run text =
        execute(QStringLiteral("pdftotext"), {day.output(QStringLiteral("r.pdf")), QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    // pdftotext joins a word broken with a hyphen at the end of a line ("Descla-" "ssificação").
    const QString dumpText =
        dumpTexts.join(QLatin1Char('\n'))
            .replace(QRegularExpression(QStringLiteral("(\\S)-\\n")), QStringLiteral("\\1"));
    // The two sides are compared as sorted words since pdftotext follows the layout of the page
    // and the dump follows the order of its elements. Before that, the dump's "Descla-" and
    // "ssificação" are joined like pdftotext does; a dash standing alone is kept, because the
    // pattern wants a character other than a blank in front of it.
    QCOMPARE(sortedWords(text.out), sortedWords(dumpText));
}

// Writes the same report twice, with the arguments spelled in two ways, and compares the files
// byte for byte.
void tst_R10phReport::acceptedForms() {
    Day2Chambers day;
    const Run typed =
        day.report({QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                    QStringLiteral("14/12/2026"), QStringLiteral("--qualification"), QStringLiteral("UE"),
                    QStringLiteral("--json"), day.output(QStringLiteral("a.json"))});
    QVERIFY2(typed.exitCode == 0, qPrintable(typed.err));
    // --option=value, the ISO date and a lower-case acronym give the same pages.
    const Run other = day.report({QStringLiteral("--line=1"), QStringLiteral("--date=2026-12-14"),
                                  QStringLiteral("--qualification=ue"),
                                  QStringLiteral("--json=") + day.output(QStringLiteral("b.json"))});
    QVERIFY2(other.exitCode == 0, qPrintable(other.err));
    QFile a(day.output(QStringLiteral("a.json")));
    QFile b(day.output(QStringLiteral("b.json")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray pages = a.readAll();
    // Guards the comparison that follows: two dumps without pages would also be equal.
    QCOMPARE(QJsonDocument::fromJson(pages).object().value(QStringLiteral("pages")).toArray().size(), 3);
    // Equality of the bytes also demands that the dump hold nothing that varies from run to run,
    // such as the time of writing or the name of the output file.
    QCOMPARE(b.readAll(), pages);
}

// Checks the summary command against a literal listing. Lot 12 hangs in both chambers and must
// still appear once, and a chamber line ends with its number of openings, here 1.
void tst_R10phReport::summaryListsWhatTheFilterTakes() {
    Day2Chambers day;
    const Run run =
        day.r10ph(QStringLiteral("summary"), {QStringLiteral("--date"), QStringLiteral("14/12/2026")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString listing =
        QStringLiteral("Linhas disponíveis para o usuário (id, descrição, empresa):\n"
                       "  1  Linha Bovinos  (empresa 1)\n"
                       "Dia 14/12/2026:\n"
                       "  Linha 1  Linha Bovinos\n"
                       "    Câmaras (código para --chamber, número impresso, descrição, aberturas):\n"
                       "      101  Câmara 1  Resfriamento  1\n"
                       "      102  Câmara 2  Resfriamento  1\n"
                       "    Lotes (--lot): 12\n"
                       "    Qualificações (--qualification): UE\n");
    // The end of the output is compared, so lines that come before the listing do not matter. The
    // ISO date must then give the same output from its first character on.
    QVERIFY2(run.out.endsWith(listing), qPrintable(run.out));
    const Run iso = day.r10ph(QStringLiteral("summary"), {QStringLiteral("--date=2026-12-14")});
    QCOMPARE(iso.out, run.out);

    // A day with no opening still lists the line with a notice under it, so the user can tell an
    // empty day from a line that is not available.
    const Run empty =
        day.r10ph(QStringLiteral("summary"), {QStringLiteral("--date"), QStringLiteral("15/12/2026")});
    QVERIFY2(empty.out.endsWith(
                 QStringLiteral("  Linha 1  Linha Bovinos\n    nenhuma abertura de câmara neste dia\n")),
             qPrintable(empty.out));
}

// A day of many lots lists them on lines of at most 100 characters, under one another.
void tst_R10phReport::summaryWrapsLongLists() {
    Day2Chambers day;
    // A third chamber takes the extra lots, which leaves the openings of chambers 101 and 102 as
    // the constructor made them.
    const qint64 opening =
        day.f.opening(day.f.chamber(103, QStringLiteral("Resfriamento"), 3), day.line, Day);
    QStringList lots{QStringLiteral("12")};
    // Lots 100 to 259 join lot 12, 161 numbers in all. Joined with ", " they take 802 characters,
    // and beside a label of 19 there is room for 81 on a line of 100, so about ten lines are
    // needed.
    for (qint64 lot = 100; lot < 260; ++lot) {
        // Each lot has an animal of its own, with the sequence starting at 1 again, and one half
        // of it goes into the opening.
        const qint64 animal = day.f.animal(day.f.lot(day.co, lot, day.ue, Day), 1);
        day.f.half(opening, animal, 1, 5.8);
        lots << QString::number(lot);
    }
    const Run run =
        day.r10ph(QStringLiteral("summary"), {QStringLiteral("--date"), QStringLiteral("14/12/2026")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString label = QStringLiteral("    Lotes (--lot): ");
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    const auto labelled = std::find_if(lines.cbegin(), lines.cend(),
                                       [&](const QString& line) { return line.startsWith(label); });
    // Turned into an index, with -1 for "not found", so that a listing without the label fails
    // with the whole output shown instead of reading past the end.
    const qsizetype first = labelled == lines.cend() ? -1 : labelled - lines.cbegin();
    QVERIFY2(first >= 0, qPrintable(run.out));
    QString listed = lines.at(first).mid(label.size());
    qsizetype next = first + 1;
    // A continuation line starts with as many blanks as the label is long. The qualifications line
    // has four and so ends the loop, as would the empty string that split leaves after the last
    // line break. One blank is put back for each line break.
    for (; lines.at(next).startsWith(QString(label.size(), QLatin1Char(' '))); ++next)
        listed += QLatin1Char(' ') + lines.at(next).mid(label.size());
    // Without a minimum number of lines, a listing that did not wrap, or wrapped hardly at all,
    // could leave the indentation untested.
    QVERIFY2(next - first > 3, qPrintable(run.out));
    for (qsizetype index = first; index < next; ++index)
        QVERIFY2(lines.at(index).size() <= 100, qPrintable(lines.at(index)));
    // Matches only if the breaks fall right after a comma, no number is split or lost, and the
    // lots come in ascending order from 12 on.
    QCOMPARE(listed, lots.join(QStringLiteral(", ")));
    QVERIFY(lines.at(next).startsWith(QStringLiteral("    Qualificações (--qualification): UE")));
}

void tst_R10phReport::absentFilterValuesAreNoted_data() {
    // A filter that finds nothing also says so.
    const QString nothingFound = QStringLiteral("Nenhuma meia carcaça encontrada para o filtro informado.");
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("notes");
    // Chamber code 101 is printed as number 1, so typing 1 is an easy slip; the note answers it
    // with the codes that do occur.
    QTest::newRow("the printed chamber number instead of its code")
        << QStringList{QStringLiteral("--chamber"), QStringLiteral("1")}
        << QStringList{
               QStringLiteral(
                   "Aviso: A câmara de código 1 não tem abertura neste dia (códigos do dia: 101, 102)."),
               nothingFound};
    // Lot 12 is present and gives rows, so the missing lot 13 is noted without the message that
    // nothing was found.
    QTest::newRow("a lot of another day")
        << QStringList{QStringLiteral("--lot"), QStringLiteral("13"), QStringLiteral("--lot"),
                       QStringLiteral("12")}
        << QStringList{QStringLiteral("Aviso: O lote 13 não ocorre neste dia (lotes do dia: 12).")};
    // The acronym comes back in capitals although it was typed in small letters, which shows the
    // form in which it is compared with those of the day.
    QTest::newRow("an unknown qualification")
        << QStringList{QStringLiteral("--qualification"), QStringLiteral("hilton")}
        << QStringList{QStringLiteral(
                           "Aviso: A qualificação HILTON não ocorre neste dia (qualificações do dia: UE)."),
                       nothingFound};
    QTest::newRow("every value present, in any case")
        << QStringList{QStringLiteral("--chamber"),       QStringLiteral("102"),
                       QStringLiteral("--lot"),           QStringLiteral("12"),
                       QStringLiteral("--qualification"), QStringLiteral("Ue")}
        << QStringList{};
}

void tst_R10phReport::absentFilterValuesAreNoted() {
    QFETCH(QStringList, filter);
    QFETCH(QStringList, notes);
    Day2Chambers day;
    const QString json = day.output(QStringLiteral("r.json"));
    const Run run =
        day.report(QStringList{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                               QStringLiteral("14/12/2026"), QStringLiteral("--json"), json} +
                   filter);
    // A value that does not occur is a note and not an error: the exit code stays 0 and the file
    // is written even when it has no rows.
    QCOMPARE(run.exitCode, 0);
    QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Progress lines such as "3 páginas geradas." contain " gerada" and are dropped. What remains
    // must equal the notes exactly, so a surplus warning fails too.
    lines.removeIf([](const QString& line) { return line.contains(QStringLiteral(" gerada")); });
    QCOMPARE(lines, notes);
    QVERIFY(QFile::exists(json));
}

void tst_R10phReport::emptyReportSaysSoAndIsWritten() {
    Day2Chambers day;
    const QString pdf = day.output(QStringLiteral("r.pdf"));
    const Run run = day.report({QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                                QStringLiteral("15/12/2026"), QStringLiteral("--pdf"), pdf});

    const QString message = QStringLiteral("Nenhuma meia carcaça encontrada para o filtro informado.");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    R10_REQUIRE_TOOL("pdftotext");
    const Run text = execute(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.contains(message), qPrintable(text.out));
    QVERIFY(text.out.contains(QStringLiteral("15/12/2026")));
    // What the line gives without any opening: its inspection service and the user.
    QVERIFY2(text.out.contains(QStringLiteral("Serviço de Inspeção Federal - 4321 - Unidade Teste")),
             qPrintable(text.out));
    QVERIFY2(text.out.contains(QStringLiteral("Usuario: ") + TestDatabase::DefaultUser.name),
             qPrintable(text.out));
}

void tst_R10phReport::refused_data() {
    // OUT and WRONG stand for files whose paths exist only once refused() has built its day. Exit
    // code 2 goes with arguments that are wrong in themselves, 1 with arguments that are well
    // formed but fail in use, such as an unknown line or a rejected password.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList filter{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                             QStringLiteral("14/12/2026")};
    const QStringList pdf{QStringLiteral("--pdf"), QStringLiteral("OUT")};
    // The text has the right form, but February has no 31st day: a check of the pattern alone
    // would let it through. The expected message may be just the beginning of the real one.
    QTest::newRow("impossible date") << (QStringList{QStringLiteral("--line"), QStringLiteral("1"),
                                                     QStringLiteral("--date"), QStringLiteral("31/02/2026")} +
                                         pdf)
                                     << 2 << QStringLiteral("Data inválida para --date: \"31/02/2026\"");
    QTest::newRow("date in neither form")
        << (QStringList{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                        QStringLiteral("14-12-2026")} +
            pdf)
        << 2 << QStringLiteral("Data inválida para --date: \"14-12-2026\" (use DD/MM/AAAA ou AAAA-MM-DD).");
    QTest::newRow("line not visible")
        << (QStringList{QStringLiteral("--line"), QStringLiteral("99"), QStringLiteral("--date"),
                        QStringLiteral("14/12/2026")} +
            pdf)
        << 1 << QStringLiteral("Linha de produção 99 não encontrada");
    // The two spellings of the option are mixed on purpose, so the repetition has to be noticed
    // whichever form is used, and both values are named in the message.
    QTest::newRow("line given twice")
        << (QStringList{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--line=2"),
                        QStringLiteral("--date"), QStringLiteral("14/12/2026")} +
            pdf)
        << 2 << QStringLiteral("A opção --line foi informada mais de uma vez (1, 2); informe-a uma vez só.");
    QTest::newRow("lot not a number")
        << (filter + QStringList{QStringLiteral("--lot"), QStringLiteral("12a")} + pdf) << 2
        << QStringLiteral("Valor inválido para --lot");
    // As the filter window refuses the line "12 " of its lot list.
    QTest::newRow("lot with a blank after it")
        << (filter + QStringList{QStringLiteral("--lot"), QStringLiteral("12 ")} + pdf) << 2
        << QStringLiteral("Valor inválido para --lot: \"12 \" (informe um número inteiro de 0 a 2147483647, "
                          "sem espaços depois dos algarismos).");
    // One more than 2147483647, the largest value of a signed 32-bit integer and the upper limit
    // named for --lot above.
    QTest::newRow("chamber beyond what the window reads")
        << (filter + QStringList{QStringLiteral("--chamber"), QStringLiteral("2147483648")} + pdf) << 2
        << QStringLiteral("Valor inválido para --chamber: \"2147483648\"");
    QTest::newRow("unknown situation")
        << (filter + QStringList{QStringLiteral("--situation"), QStringLiteral("boa")} + pdf) << 2
        << QStringLiteral("Situação inválida");
    // Because the arguments bring their own "--connection", Day2Chambers::r10ph does not add the
    // day's file.
    QTest::newRow("unreadable connection file")
        << (QStringList{QStringLiteral("--connection"), QStringLiteral("/nonexistent/connection.txt")} +
            filter + pdf)
        << 1 << QStringLiteral("Não foi possível ler o arquivo de conexão");
    QTest::newRow("wrong password: the driver's text after a Portuguese sentence")
        << (QStringList{QStringLiteral("--connection"), QStringLiteral("WRONG")} + filter + pdf) << 1
        << QStringLiteral("Falha no banco de dados: ORA-01017");
    QTest::newRow("no output")
        << filter << 2
        << QStringLiteral("Informe uma saída: --pdf, --png, --json, --csv, --xlsx, --archive, --print.");
    QTest::newRow("two outputs")
        << (filter + pdf + QStringList{QStringLiteral("--json"), QStringLiteral("x.json")}) << 2
        << QStringLiteral("As opções --pdf e --json não podem ser usadas juntas; escolha uma.");
    QTest::newRow("option of another output")
        << (filter + pdf + QStringList{QStringLiteral("--dpi"), QStringLiteral("300")}) << 2
        << QStringLiteral("A opção --dpi vale só com --png.");
    // The filter and the output are valid here, so the resolution is the one thing left to refuse;
    // the message states the range, 10 to 1200.
    QTest::newRow("resolution out of range")
        << (filter + QStringList{QStringLiteral("--png"), QStringLiteral("OUT"), QStringLiteral("--dpi"),
                                 QStringLiteral("100000")})
        << 2
        << QStringLiteral("Valor inválido para --dpi: \"100000\" (informe um número inteiro de 10 a 1200).");
    // --print takes no value, so a name after it is a stray argument and must be refused, not
    // silently ignored.
    QTest::newRow("printer after --print, as before")
        << (filter + QStringList{QStringLiteral("--print"), QStringLiteral("NAOEXISTE")}) << 2
        << QStringLiteral("Argumento inesperado: \"NAOEXISTE\".");
    QTest::newRow("pages backwards")
        << (filter + QStringList{QStringLiteral("--print"), QStringLiteral("--pages"), QStringLiteral("3-1")})
        << 2 << QStringLiteral("Intervalo de páginas invertido em --pages: \"3-1\" (use 1-3).");
    QTest::newRow("no copies") << (filter +
                                   QStringList{QStringLiteral("--print"), QStringLiteral("--copies=0")})
                               << 2 << QStringLiteral("Valor inválido para --copies");
}

void tst_R10phReport::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Day2Chambers day;
    const QString out = day.output(QStringLiteral("r.pdf"));
    // QFETCH gives a copy, so the row itself is unchanged. The anchors make the replacement apply
    // to an argument that is exactly OUT, not to a longer text that contains it.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
    // A connection text whose password the database refuses.
    const QString wrong = day.output(QStringLiteral("wrong.txt"));
    // Differs from the day's connection text in the password alone, so the refusal can have no
    // other cause.
    QVERIFY(r10::test::writeConnectionFile(
        wrong, QStringLiteral("SERVER NAME=sqlite:%1\nUSER NAME=%2\nPASSWORD=errada\nDEFAULT COMPANY=1\n")
                   .arg(QFileInfo(day.f.path()).absoluteFilePath(), TestDatabase::DefaultUser.name)
                   .toUtf8()));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^WRONG$")), wrong);

    const Run run = day.report(arguments);

    QCOMPARE(run.exitCode, exitCode);
    // The error must be the very beginning of standard error: a progress line before it would mean
    // that work had started on arguments due to be refused.
    QVERIFY2(run.err.startsWith(QStringLiteral("Erro: ") + message), qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

namespace {
// Shared by the tests from here on, which care about outputs and files and take the filter for
// granted. It selects the whole day, three pages with the summary.
const QStringList DayFilter{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                            QStringLiteral("14/12/2026")};
} // namespace

void tst_R10phReport::outputTargetsRefused_data() {
    // The messages are fragments, because the full sentence contains a path that is known only at
    // run time.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target"); // DB, CONNECTION, or a name made in the test folder
    QTest::addColumn<QString>("message");
    QTest::newRow("the database in use") << "--pdf"
                                         << "DB"
                                         << "é o banco de dados ou o arquivo de conexão em uso";
    // The link has another name than the database, so comparing path texts would not find it out;
    // writing through it would replace the live data.
    QTest::newRow("a link to the database") << "--json"
                                            << "link-to-db"
                                            << "é o banco de dados ou o arquivo de conexão em uso";
    QTest::newRow("the connection file") << "--json"
                                         << "CONNECTION"
                                         << "é o banco de dados ou o arquivo de conexão em uso";
    QTest::newRow("a device node") << "--pdf"
                                   << "null-device"
                                   << "é um dispositivo";
    QTest::newRow("a FIFO") << "--pdf"
                            << "fifo"
                            << "é um FIFO";
    QTest::newRow("a folder") << "--json"
                              << "folder"
                              << "é uma pasta";
    // --png wants a folder, so the same link is refused for another reason here: what it leads to
    // is a file.
    QTest::newRow("pages into a file") << "--png"
                                       << "link-to-db"
                                       << "não é uma pasta";
    // The program must not create the folder, since a mistyped path would then scatter reports;
    // the state of the path is compared afterwards.
    QTest::newRow("a folder that does not exist") << "--pdf"
                                                  << "missing/R10.pdf"
                                                  << "não existe; crie a pasta ou informe outro caminho";
    QTest::newRow("a spreadsheet in a missing folder") << "--xlsx"
                                                       << "missing/R10.xlsx"
                                                       << "não existe; crie a pasta ou informe outro caminho";
    QTest::newRow("a file as its folder") << "--csv"
                                          << "folder-file/R10.csv"
                                          << "não é uma pasta; informe outro caminho";
}

void tst_R10phReport::outputTargetsRefused() {
    QFETCH(QString, option);
    QFETCH(QString, target);
    QFETCH(QString, message);
    Day2Chambers day;
    const QString database = QFileInfo(day.f.path()).absoluteFilePath();
    // The chain below both recognises the target and prepares it, partly inside its conditions, so
    // the order of each test and its call matters. Names under "missing/" match no branch and stay
    // without anything on the disk.
    QString path = day.output(target);
    if (target == QLatin1String("DB"))
        path = database;
    else if (target == QLatin1String("CONNECTION"))
        path = day.connectionFile;
    else if (target == QLatin1String("link-to-db") && !r10::test::makeSymbolicLink(database, path))
        QSKIP("this system lets the test make no symbolic link");
    else if (target == QLatin1String("fifo") && !r10::test::makeFifo(path))
        QSKIP("this system has no FIFO in its folders");
    else if (target == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (target.startsWith(QLatin1String("folder-file/")))
        QVERIFY(QFile(day.output(QStringLiteral("folder-file"))).open(QIODevice::WriteOnly));
    else if (target == QLatin1String("null-device") && (path = r10::test::deviceIn(day.folder)).isEmpty())
        QSKIP("making a device node of the test's own needs root (CI runs as root)");
    // Taken after the target has been prepared and before the program runs. For a path in a
    // missing folder the state is "missing", so the comparison also shows that nothing was created
    // there.
    const QString before = stateOf(path);
    const QString databaseBefore = stateOf(database);

    const Run run = day.report(DayFilter + QStringList{option, path});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Erro: ")) && run.err.contains(message), qPrintable(run.err));
    // Refused before the report is generated: a big day takes minutes.
    QVERIFY2(!run.err.contains(QStringLiteral("gerada")), qPrintable(run.err));
    // The database is compared separately because in most rows it is not the target, and it must
    // come out of a refused run unchanged all the same.
    QCOMPARE(stateOf(path), before);
    QCOMPARE(stateOf(database), databaseBefore);
}

void tst_R10phReport::connectionFileRefused_data() {
    QTest::addColumn<QString>("connection"); // a path, or a name made in the test folder
    QTest::addColumn<QString>("message");
    QTest::newRow("endless device") << "ENDLESS"
                                    << "não é um arquivo comum";
    QTest::newRow("FIFO without a writer") << "fifo"
                                           << "não é um arquivo comum";
    QTest::newRow("folder") << "folder"
                            << "não é um arquivo comum";
    // The limit is on the size of the file. The test pads a valid text beyond it, so the content
    // gives no ground of its own for a refusal.
    QTest::newRow("larger than 64 KB") << "large.txt"
                                       << "o arquivo tem mais de 64 KB";
    // The advice in brackets depends on the system, so the expected text is put together with the
    // same ownerOnlyHint() call instead of being spelled out.
    QTest::newRow("readable by others")
        << "shared.txt"
        << QStringLiteral(
               "o arquivo guarda uma senha e pode ser lido por outros usuários; restrinja-o ao dono (") +
               r10::os::ownerOnlyHint() + QLatin1Char(')');
}

void tst_R10phReport::connectionFileRefused() {
    QFETCH(QString, connection);
    QFETCH(QString, message);
    Day2Chambers day;
    QString path = connection;
    // The device has a path of its own outside the test folder; the other names are created inside
    // it and disappear with the day.
    if (connection == QLatin1String("ENDLESS")) {
        path = r10::test::endlessDevice();
    } else {
        path = day.output(connection);
        if (connection == QLatin1String("fifo")) {
            if (!r10::test::makeFifo(path))
                QSKIP("this system has no FIFO in its folders");
        } else if (connection == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (connection == QLatin1String("shared.txt")) {
            // A copy of a file that works, so the wider access is its one difference from the
            // connection file used elsewhere.
            QVERIFY(QFile::copy(day.connectionFile, path));
            (void)r10::os::setSharing(path, r10::os::Sharing::ReadableByOthers);
            // Confirms that the access really was widened. Where that had no effect, the program
            // would have nothing to refuse and the failure would point to the wrong place.
            QVERIFY(r10::os::othersMayAccess(path));
        } else {
            // A valid connection text padded past the limit with comment-like lines.
            QFile source(day.connectionFile);
            QVERIFY(source.open(QIODevice::ReadOnly));
            // 65536 line breaks after the original text: the padding alone reaches 64 KB and the
            // text in front takes the file over it.
            QVERIFY(r10::test::writeConnectionFile(path, source.readAll() +
                                                             QByteArray(qsizetype(64) * 1024, '\n')));
        }
    }
    const QString out = day.output(QStringLiteral("r.pdf"));

    const Run run = day.report(
        DayFilter + QStringList{QStringLiteral("--connection"), path, QStringLiteral("--pdf"), out});

    QCOMPARE(run.exitCode, 1);
    // The message must name the path as it was given as well as the reason, since the default file
    // and a named one can both be in play.
    QVERIFY2(
        run.err.contains(
            QStringLiteral("Erro: Não foi possível ler o arquivo de conexão \"%1\": %2").arg(path, message)),
        qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

void tst_R10phReport::fullDiskKeepsTheEarlierOutput_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("json") << QStringLiteral("json");
    QTest::newRow("png set failing at page 2") << QStringLiteral("png");
}

void tst_R10phReport::fullDiskKeepsTheEarlierOutput() {
    QFETCH(QString, format);
    // Two MiB leave room for the earlier output and are quickly filled. Just the output goes to
    // this disk; the database and the connection file stay where the day puts them, so the
    // shortage strikes the writing alone.
    r10::test::SmallDisk disk(qint64(2) * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    Day2Chambers day;
    const QString target = disk.filePath(QStringLiteral("saida"));
    // Ten dots per inch is the lowest resolution --dpi accepts and keeps the page images small
    // beside the size of the disk.
    const QStringList output =
        format == QLatin1String("png")
            ? QStringList{QStringLiteral("--png"), target, QStringLiteral("--dpi"), QStringLiteral("10")}
            : QStringList{QStringLiteral("--json"), target};
    // Writes the output that has to survive. It also proves that the disk is large enough for the
    // report before the space is taken away.
    const Run earlier = day.report(DayFilter + output);
    QVERIFY2(earlier.exitCode == 0, qPrintable(earlier.err));
    // Called before and after the failing run. For a page set it lists hidden entries too, so a
    // temporary file left behind in the folder would change the result; for a single file it gives
    // that file's state.
    const auto contents = [&target] {
        QStringList states;
        const QFileInfo info(target);
        if (!info.isDir())
            return QStringList{stateOf(target)};
        for (const QString& name :
             QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            states << name + QLatin1Char(' ') + stateOf(QDir(target).filePath(name));
        return states;
    };
    const QStringList before = contents();
    // JSON: one block, far less than the dump. PNG: room for the new page 1, not for page 2.
    disk.fill(format == QLatin1String("png")
                  ? QFileInfo(QDir(target).filePath(QStringLiteral("pagina-001.png"))).size()
                  : 4096);

    const Run run = day.report(DayFilter + output);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("não há espaço livre no disco")), qPrintable(run.err));
    // Names, identities and hashes must all agree, so replacing page 1 before page 2 fails would
    // be caught even though the new page 1 has the same pixels.
    QCOMPARE(contents(), before);
    // Makes sure the comparison had something to compare: three page images and nothing else in
    // the folder, or the one JSON file.
    QCOMPARE(before.size(), format == QLatin1String("png") ? 3 : 1);
}

// Another process holds the database: the report says so (after a short wait) and leaves it whole.
void tst_R10phReport::lockedDatabaseIsInUse() {
    Day2Chambers day;
    const QString database = QFileInfo(day.f.path()).absoluteFilePath();
    const QString out = day.output(QStringLiteral("r.pdf"));
    {
        // The inner block sets how long the lock lasts. The second run comes after its end, when
        // the handle is gone, and must succeed with the same arguments.
        auto locker = r10::hostdb::HostDatabase::open(database);
        // The transaction is opened and left unfinished, which is enough to hold the exclusive
        // lock while the other process tries to read.
        r10::hostdb::executeScript(locker.handle(), QStringLiteral("BEGIN EXCLUSIVE"));
        const Run run = day.report(DayFilter + QStringList{QStringLiteral("--pdf"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(
                     QStringLiteral("O banco de dados \"%1\" está em uso por outro processo").arg(database)),
                 qPrintable(run.err));
        // A database that is locked and a file that is no database both fail on first access; the
        // user must not be told that the data is damaged when it is just busy.
        QVERIFY2(!run.err.contains(QStringLiteral("não é um banco de dados")), qPrintable(run.err));
        QVERIFY(!QFile::exists(out));
    }
    const Run run = day.report(DayFilter + QStringList{QStringLiteral("--pdf"), out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

// A file made before the tables were typed may hold a pH as text: the report refuses to print it
// as a figure and names the half carcass.
void tst_R10phReport::phThatIsNotANumberFailsNamingTheRow() {
    Day2Chambers day;
    {
        // The block closes this connection before the program starts, so the report meets the
        // changed table and not a database in use.
        auto admin = r10::hostdb::HostDatabase::open(QFileInfo(day.f.path()).absoluteFilePath());
        // CREATE TABLE AS SELECT copies the rows but not the constraints of the typed table, so
        // the new one takes the text. The comma matters: SQLite would turn '5.8' into a number in
        // a column of numeric affinity, while '5,8' stays text.
        r10::hostdb::executeScript(
            admin.handle(),
            QStringLiteral("ALTER TABLE HISTORICO_ABERTURA_CAMARA_ITEM RENAME TO TYPED_ITEM;"
                           "CREATE TABLE HISTORICO_ABERTURA_CAMARA_ITEM AS SELECT * FROM TYPED_ITEM;"
                           "DROP TABLE TYPED_ITEM;"
                           "UPDATE HISTORICO_ABERTURA_CAMARA_ITEM SET VALOR_PH = '5,8' "
                           "WHERE ID_REGISTRO_ABATE = 2 AND BANDA = 1;"));
    }
    const QString out = day.output(QStringLiteral("r.pdf"));

    const Run run = day.report(DayFilter + QStringList{QStringLiteral("--pdf"), out});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("O valor \"5,8\" do campo VALOR_PH não é um número")),
             qPrintable(run.err));
    // The row is named in the terms the user sees: record 2 is the second animal, sequence 2, and
    // band 1 is printed as half A.
    QVERIFY2(run.err.contains(QStringLiteral("SEQUENCIAL=2")) && run.err.contains(QStringLiteral("BANDA=A")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

// The properties are read back with pdfinfo. The filter is limited to chamber 102 so that the
// subject has a chamber list to show.
void tst_R10phReport::pdfCarriesTheReportsProperties() {
    Day2Chambers day;
    const QString pdf = day.output(QStringLiteral("r.pdf"));
    const Run run =
        day.report({QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                    QStringLiteral("14/12/2026"), QStringLiteral("--chamber"), QStringLiteral("102"),
                    QStringLiteral("--pdf"), pdf, QStringLiteral("--pdf-a")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    R10_REQUIRE_TOOL("pdfinfo");

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")),
             QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Author")), TestDatabase::DefaultUser.name);
    QVERIFY(pdfInfo(pdf, QStringLiteral("Subject")).contains(QStringLiteral("câmaras: 102;")));
    QVERIFY(pdfInfo(pdf, QStringLiteral("Creator")).startsWith(QStringLiteral("R10 ")));
    // Compared by year alone, as the way pdfinfo writes a date can differ. It is the year of the
    // run and has nothing to do with the day of the report.
    QVERIFY(
        pdfInfo(pdf, QStringLiteral("CreationDate")).contains(QString::number(QDate::currentDate().year())));
    // With -meta pdfinfo prints the XMP packet, where PDF/A declares itself: part 1 with
    // conformance B is PDF/A-1b. This checks the declaration, not whether the file meets the
    // standard.
    const QString xmp = execute(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}).out;
    QVERIFY2(xmp.contains(QStringLiteral("<pdfaid:part>1</pdfaid:part>")) &&
                 xmp.contains(QStringLiteral("<pdfaid:conformance>B</pdfaid:conformance>")),
             qPrintable(xmp));

    // The job name of printing stays "Report"; only files carry the title.
    const Run onlyWithPdf =
        day.report({QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                    QStringLiteral("14/12/2026"), QStringLiteral("--json"),
                    day.output(QStringLiteral("r.json")), QStringLiteral("--pdf-a")});
    QCOMPARE(onlyWithPdf.exitCode, 2);
    QVERIFY2(onlyWithPdf.err.contains(QStringLiteral("--pdf-a vale só com --pdf")),
             qPrintable(onlyWithPdf.err));
}

void tst_R10phReport::csvAndXlsxHoldThePrintedRows() {
    Day2Chambers day;
    const QStringList filter{QStringLiteral("--line"),    QStringLiteral("1"),
                             QStringLiteral("--date"),    QStringLiteral("2026-12-14"),
                             QStringLiteral("--chamber"), QStringLiteral("102")};
    // One run for each format with an unchanged filter; the dump serves as the record of what is
    // printed, and the other two are measured against it.
    for (const QString& output : {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("json")}) {
        const Run run = day.report(
            filter + QStringList{QStringLiteral("--") + output, day.output(QStringLiteral("r.") + output)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    const QList<QStringList> printed = dumpRows(day.output(QStringLiteral("r.json")));
    // Four animals with two halves each. An exact count here keeps the later comparison from
    // passing on two empty lists.
    QCOMPARE(printed.size(), 8);

    QFile csvFile(day.output(QStringLiteral("r.csv")));
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csv = csvFile.readAll();
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the accented
    // headings. It is three bytes long, hence the mid(3) below.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst(),
             QStringLiteral("Código Câmara;Câmara;Abertura;Lote;Seq.;Banda;Habilitação;SISBOV;pH;"
                            "Conforme Para;Motivo Desclassificação"));
    QList<QStringList> exported;
    // A plain split is enough because no value of this day contains a semicolon. The first three
    // fields repeat the chamber and its opening on every line, while on the page they are not part
    // of the row, so they are checked apart and cut off.
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(';'));
        QCOMPARE(fields.mid(0, 3), (QStringList{QStringLiteral("102"), QStringLiteral("2 - Resfriamento"),
                                                QStringLiteral("15/12/2026 08:30")}));
        exported << fields.mid(3);
    }
    // Both sides are text as printed, so a pH written with other decimals or rows in another order
    // would show as a difference.
    QCOMPARE(exported, printed);

    // The same rows in the workbook, the pH and the opening as numbers (a date is a day count).
    const QString sheet = QString::fromUtf8(r10::test::zipMember(day.output(QStringLiteral("r.xlsx")),
                                                                 QStringLiteral("xl/worksheets/sheet1.xml")));
    // Eight rows and the heading make nine.
    QCOMPARE(sheet.count(QStringLiteral("<row ")), printed.size() + 1);
    // Captures the attributes of a cell and its value. A cell without a value does not match and
    // gives empty strings, so a check that an attribute is absent proves little by itself and is
    // paired with a check of the value.
    const auto cell = [&](const QString& reference) {
        return QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v>").arg(reference))
            .match(sheet);
    };
    QVERIFY(!cell(QStringLiteral("I2")).captured(1).contains(QStringLiteral("t=")));
    QCOMPARE(cell(QStringLiteral("I2")).captured(2), QStringLiteral("5.8"));
    QVERIFY(!cell(QStringLiteral("C2")).captured(1).contains(QStringLiteral("t=")));
    // Day 46371 is 15/12/2026 and 08:30 is 8.5 / 24 = 0.354..., so the value starts with 46371.35.
    // Eight characters are compared, leaving the remaining digits of the fraction free.
    QCOMPARE(cell(QStringLiteral("C2")).captured(2).left(8), QStringLiteral("46371.35"));
    // Text by contrast has t="s", an index into the table of shared strings, so the value in the
    // cell is not the text itself.
    QVERIFY(cell(QStringLiteral("B2")).captured(1).contains(QStringLiteral("t=\"s\"")));
}

// The report is written once as an archive and once directly as JSON, and then everything else is
// made from the archive alone.
void tst_R10phReport::archiveExportedWithoutDatabase() {
    Day2Chambers day;
    const QString archive = day.output(QStringLiteral("ReportArchive.r10arq"));
    const QStringList filter{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
                             QStringLiteral("14/12/2026")};
    QCOMPARE(day.report(filter + QStringList{QStringLiteral("--archive"), archive}).exitCode, 0);
    QCOMPARE(
        day.report(filter + QStringList{QStringLiteral("--json"), day.output(QStringLiteral("direct.json"))})
            .exitCode,
        0);

    // No connection, no role password: the archive holds all it takes.
    const Run json = r10phAlone({QStringLiteral("archive"), archive, QStringLiteral("--json"),
                                 day.output(QStringLiteral("back.json"))});
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));
    // It says what it wrote, as the report command does.
    QCOMPARE(json.out, QStringLiteral("Relatório gravado em %1 (3 páginas).\n")
                           .arg(day.output(QStringLiteral("back.json"))));
    QFile direct(day.output(QStringLiteral("direct.json")));
    QFile back(day.output(QStringLiteral("back.json")));
    QVERIFY(direct.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly));
    // Identical bytes mean that the archive loses nothing the dump can show, from texts to
    // positions.
    QCOMPARE(back.readAll(), direct.readAll());

    const QString pdf = day.output(QStringLiteral("back.pdf"));
    QCOMPARE(r10phAlone({QStringLiteral("archive"), archive, QStringLiteral("--pdf"), pdf}).exitCode, 0);
    R10_REQUIRE_TOOL("pdfinfo");
    // Title and author describe the original report and must travel inside the archive, since this
    // run has no database or user to take them from.
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")),
             QStringLiteral("Registro de pH em Meias Carcaças – Linha Bovinos – 14/12/2026"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Author")), TestDatabase::DefaultUser.name);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));

    const QString pngs = day.output(QStringLiteral("pages"));
    // A low resolution is enough, since the number of page files is all that is looked at.
    QCOMPARE(r10phAlone({QStringLiteral("archive"), archive, QStringLiteral("--png"), pngs,
                         QStringLiteral("--dpi"), QStringLiteral("20")})
                 .exitCode,
             0);
    QCOMPARE(QDir(pngs).entryList({QStringLiteral("pagina-*.png")}).size(), 3);
}

void tst_R10phReport::archiveRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList json{QStringLiteral("--json"), QStringLiteral("OUT")};
    // The content belongs to another format, which calls for a different answer from an archive
    // that starts correctly and then breaks off.
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n") << json << 1
                           << QStringLiteral("não é um arquivo de relatório do R10");
    QTest::newRow("cut short") << QByteArray("R10ARQ\r\n\x00\x01") << json << 1
                               << QStringLiteral("está danificado");
    // The file is empty and no archive either, yet the complaint is about the missing output with
    // exit code 2: the arguments are judged before the content of the file.
    QTest::newRow("no output") << QByteArray() << QStringList() << 2 << QStringLiteral("Informe uma saída");
    QTest::newRow("two outputs") << QByteArray()
                                 << (json + QStringList{QStringLiteral("--pdf"), QStringLiteral("OUT")}) << 2
                                 << QStringLiteral("--");
}

void tst_R10phReport::archiveRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Day2Chambers day;
    const QString archive = day.output(QStringLiteral("x.r10arq"));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before the program starts, so that the content has left the buffer and is there to be
    // read by the other process.
    file.close();
    const QString out = day.output(QStringLiteral("out"));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);

    const Run run = r10phAlone(QStringList{QStringLiteral("archive"), archive} + arguments);

    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(QStringLiteral("Erro: ")) && run.err.contains(message), qPrintable(run.err));
    // Holds for damaged archives as well as for wrong arguments: neither may leave an output, not
    // even an empty one.
    QVERIFY(!QFile::exists(out));
}

void tst_R10phReport::archiveOfASpecialFileRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless device") << QStringLiteral("device");
    QTest::newRow("FIFO without a writer") << QStringLiteral("fifo");
}

// Refused without reading: /dev/zero read until memory ran out, a FIFO waited for ever.
void tst_R10phReport::archiveOfASpecialFileRefused() {
    QFETCH(QString, kind);
    Day2Chambers day;
    // The device is the default and the FIFO row replaces it. The FIFO gets no writer, so opening
    // it in the ordinary way for reading would not return.
    QString path = r10::test::endlessDevice();
    if (kind == QLatin1String("fifo")) {
        path = day.output(QStringLiteral("archive.fifo"));
        if (!r10::test::makeFifo(path))
            QSKIP("this system has no FIFO in its folders");
    }
    const QString out = day.output(QStringLiteral("out.json"));
    const Run run = r10phAlone({QStringLiteral("archive"), path, QStringLiteral("--json"), out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(
                 QStringLiteral(
                     "Erro: Não foi possível abrir o arquivo de relatório \"%1\": não é um arquivo comum.")
                     .arg(path)),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

// An archive of no page has nothing to write: the earlier page set stays.
void tst_R10phReport::archiveWithoutPagesKeepsThePngSet() {
    Day2Chambers day;
    const QString pngs = day.output(QStringLiteral("paginas"));
    QVERIFY(QDir().mkpath(pngs));
    QFile earlier(pngs + QStringLiteral("/pagina-001.png"));
    // The text is not a real image, which does not matter: it just has to be recognisable later.
    // The 12 is its length in bytes.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier page") == 12);
    earlier.close();
    const QString archive = day.output(QStringLiteral("empty.r10arq"));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Built with the library itself, so the archive is well formed and merely has no pages.
    // Damaged ones, the subject of archiveRefused, would fail earlier and for another reason.
    const QByteArray bytes = r10::report::ReportArchive::toBytes(r10::report::Document());
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    const Run run = r10phAlone({QStringLiteral("archive"), archive, QStringLiteral("--png"), pngs});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("não há nenhuma página")), qPrintable(run.err));
    // The old page must be the sole file left, under its own name, and its content is read back
    // below, so an emptied or replaced file would be found as well.
    QCOMPARE(QDir(pngs).entryList(QDir::Files), QStringList{QStringLiteral("pagina-001.png")});
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier page"));
}

// The test process needs no graphical application: the pages are drawn in the child process, which
// runs with the offscreen platform. The moc include that follows is required because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_R10phReport)
#include "tst_r10ph_report.moc"
