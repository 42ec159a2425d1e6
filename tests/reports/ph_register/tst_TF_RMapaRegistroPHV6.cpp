/*
 * Drives the pH register filter window with key and mouse events over a real database, and checks
 * what reaches the selection lists, the report, the message boxes and the printed file. A typical
 * case builds a Scenario, then a Window over its connection, then scripts the dialogs it expects,
 * and last sends the click or key. That order matters: a lookup, preview or print dialog runs
 * inside the triggering event, so its callback has to be queued before. Selection lists are
 * preloaded with 99 where a case must show that a refused command left them alone, or that a new
 * one replaced them.
 */
#include "forms/ReportViewer.h"
#include "forms/TCF_Preview7.h"
#include "lookup/DialogDriver.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/db/Query.h"
#include "platform/ui/OwnerWindow.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedPrintDialogs.h"
#include "reports/ph_register_window/RememberedFilter.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"
#include "support/Fixture.h"
#include "support/UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using r10::ph::TF_RMapaRegistroPHV6;
using r10::test::Fixture;
using r10::ui::ScriptedMessages;
using r10::ui::ScriptedPrintDialogs;

namespace {

// The slaughter day shared by the database rows and the window. Expected texts such as
// "10/03/2026", and "11/03/2026" for the day after, are derived from it by hand and change with
// it.
const QDate Abate(2026, 3, 10);

// The values of one selection list, in insertion order: numbers as integers, texts as they are.
QVariantList selectionList(r10::db::Connection& connection, int chave) {
    // A row keeps its value in NUMERO or, when that is NULL, in CARACTER. COALESCE brings both
    // into one column, and the type of the result tells them apart.
    r10::db::Query query(connection, QStringLiteral("SELECT COALESCE(NUMERO, CARACTER) FROM CLAUSULA_IN "
                                                    "WHERE CHAVE = :CHAVE ORDER BY ROWID"));
    query.bind(QStringLiteral("CHAVE"), chave);
    query.execute();
    QVariantList values;
    // Texts are not converted, so the qualification "5" comes back as a string and the lot 5 as an
    // integer. f3OpensTheLookupOfEveryList relies on that difference.
    while (query.next())
        values << (query.value(0).typeId() == QMetaType::QString ? query.value(0)
                                                                 : query.value(0).toLongLong());
    return values;
}

// A real database with two companies and what the three lookups offer on Abate: qualifications
// UE, CN, RU; lots 12 and 15 and chambers 5 and 7 of company 1.
struct Scenario {
    // The window and the lookup work on this fixture's connection, so a Scenario is declared
    // before the Window that uses it and is destroyed after it.
    Fixture f;
    // Keys of the two production lines. The window reports its line as a double, hence the
    // double(...) casts where they are compared.
    qint64 line1 = 0;
    qint64 line2 = 0;

    Scenario() {
        const qint64 co1 = f.company(1);
        const qint64 co2 = f.company(2);
        // Parameters are set here for company 2 alone. emissionDateFollowsTheChosenLine needs the
        // two companies to differ: choosing company 2's line turns the emission date on, company
        // 1's turns it off.
        f.parameters(co2, 0, 1);
        // Company 2's line is created first and has the earlier name, so neither key order nor
        // plain name order would put company 1's line on top. Seeing it there shows that the
        // company comes first.
        line2 = f.line(co2, QStringLiteral("A Linha da empresa 2"));
        line1 = f.line(co1, QStringLiteral("Z Linha da empresa 1"));
        // The creation order UE, CN, RU is not alphabetical. The lookup case depends on it: with
        // CN already listed, UE and RU are appended in that order.
        const qint64 ue = f.qualification(QStringLiteral("UE"));
        f.qualification(QStringLiteral("CN"));
        f.qualification(QStringLiteral("RU"));
        // Two lots on the same day let one be listed while the other is still offered, and let a
        // key press move from the first to the second.
        const qint64 lot12 = f.lot(co1, 12, ue, Abate);
        f.lot(co1, 15, ue, Abate);
        QList<qint64> openings;
        // Chamber 5 goes first, so openings.at(0) below is its opening. Both chambers are opened
        // on Abate, the day for which the chamber lookup offers them.
        for (qint64 code : {5, 7}) {
            const qint64 chamber = f.chamber(code, QStringLiteral("Câmara %1").arg(code));
            f.chamberAddress(co1, chamber);
            openings << f.opening(chamber, line1, Abate);
        }
        // Something to print: one animal of lot 12 in chamber 5.
        const qint64 boi = f.animal(lot12, 1);
        // Both halves of the animal go into the same opening. The preview case expects one report
        // record for the pair, not two.
        f.half(openings.at(0), boi, 1, 5.7);
        f.half(openings.at(0), boi, 2, 5.8);
    }
};

// The window as the host shows it, over the scenario's database.
struct Window {
    // Declared before the window because the window's constructor takes it by reference. Members
    // are built in this order and destroyed in reverse, so the lookup outlives the window that
    // uses it.
    r10::lookup::TF_PesquisaGlobal7Report pesquisa;
    TF_RMapaRegistroPHV6 window;

    explicit Window(Fixture& f)
        : pesquisa(&f.connection())
        , window(f.connection(), pesquisa) {
        window.show();
        window.activateWindow();
        // Leaving a list runs its exit handler only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Has to come after show(), which puts today's date in the field. Set earlier, Abate would
        // be overwritten and the scenario's lots and chambers would not be found.
        window.setDataAbate(Abate);
    }

    // Lists of an earlier command left under keys 2, 3 and 4 ({99} each), and the window's lists
    // typed anew.
    void typeLists(const QString& camaras, const QString& lotes, const QString& destinos) {
        // 99 is no lot or chamber of the scenario, so finding it later proves that the list was
        // not written. Key 1, which the chamber lookup writes, is not covered here; a case that
        // needs it marked does so itself.
        for (int chave : {2, 3, 4})
            window.report().data().selectionLists().replace(chave, QList<qint64>{99});
        window.edtCamara->setPlainText(camaras);
        window.edtLote->setPlainText(lotes);
        window.edtDestinos->setPlainText(destinos);
    }
};

// When the lookup shows: look at it, then leave it with Esc, as the user does.
void lookThenEsc(r10::lookup::TF_PesquisaGlobal7Report& pesquisa, const std::function<void()>& look) {
    // The callback runs after this function has returned, so it holds its own copy of look.
    // Variables that look captures by reference must live until the lookup has closed. Esc goes to
    // whichever control of the lookup has the focus.
    r10::test::whenShown(pesquisa, [look] {
        look();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
}

// Clicks a tool-bar button as the mouse does: errors end in the error box.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The pages of a PDF file as Qt writes it: one page object each.
int pdfPageCount(const QString& path) {
    // -1 stands for a file that cannot be opened, which keeps "nothing was printed" apart from a
    // file with no pages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead skips the page tree: "/Type /Page" counts as a page, while "/Type /Pages", the
    // node that groups them, does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 maps each byte to one character, so the binary parts of the file cannot disturb the
    // decoding.
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// Replaces the date field's text by typed keys.
void typeDate(TF_RMapaRegistroPHV6& window, const QString& text) {
    // Typing goes around setDataAbate(), so the field can be left holding text that is no date,
    // such as "31/02/2026".
    window.cxDateEditDataAbate->setFocus();
    window.cxDateEditDataAbate->selectAll();
    // The explicit Delete matters for an empty text: keyClicks() then sends nothing, and the old
    // date would otherwise stay in the field.
    QTest::keyClick(window.cxDateEditDataAbate, Qt::Key_Delete);
    QTest::keyClicks(window.cxDateEditDataAbate, text);
}

} // namespace

// Qt Test runs the private slots as cases. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, with init() called before each run.
class TstTF_RMapaRegistroPHV6 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { r10::test::useOwnUserSettings(); }
    // Each case starts from a user who never ran a report.
    void init() { r10::ph::RememberedFilter::forget(); }
    void listsBecomeSelectionListsAndFlags_data();
    void listsBecomeSelectionListsAndFlags();
    void visualizaShowsTheReportInThePreview();
    void notWholeNumberStopsBeforeAnyList_data();
    void notWholeNumberStopsBeforeAnyList();
    void lookupOffersWhatIsNotListedAndAppends_data();
    void lookupOffersWhatIsNotListedAndAppends();
    void lotLookupWithoutDateWarnsAndWritesNothing();
    void f3OpensTheLookupOfEveryList_data();
    void f3OpensTheLookupOfEveryList();
    void lineListShowsCurrentCompanyFirst();
    void emissionDateFollowsTheChosenLine();
    void showSetsTheDefaults();
    void imprimeAsksThroughThePrintDialog_data();
    void imprimeAsksThroughThePrintDialog();
    void invalidDateRefusedBeforeAnyStatement_data();
    void invalidDateRefusedBeforeAnyStatement();
    void typedDateTakesItsFullForm_data();
    void typedDateTakesItsFullForm();
    void calendarPicksTheDate();
    void ctrlEnterStartsALineInTheLists_data();
    void ctrlEnterStartsALineInTheLists();
    void tabReachesEveryLookupAndTheChosenSituation();
    void refusedLineTakesTheFocus_data();
    void refusedLineTakesTheFocus();
    void lookupOpensOverTheWindow();
    void lotPickedFromTheKeyboard();
    void lookupSaysWhenItHasNothingToOffer_data();
    void lookupSaysWhenItHasNothingToOffer();
    void remembersTheLastFilterButNotTheDate_data();
    void remembersTheLastFilterButNotTheDate();
};

void TstTF_RMapaRegistroPHV6::listsBecomeSelectionListsAndFlags_data() {
    QTest::addColumn<QString>("camaras");
    QTest::addColumn<QString>("lotes");
    QTest::addColumn<QString>("destinos");
    // Keys follow the order of the three typed lists: chambers go to key 2, lots to key 4 and
    // qualifications to key 3. The lookups use the same keys except for chambers, which they keep
    // under key 1.
    QTest::addColumn<QVariantList>("chave2");
    QTest::addColumn<QVariantList>("chave4");
    QTest::addColumn<QVariantList>("chave3");
    QTest::addColumn<QStringList>("headings"); // chambers, lots, qualifications
    QTest::addColumn<QStringList>("labels");   // lblDestinos, txtLote, txtCamara

    QTest::newRow("empty lists") << QString() << QString() << QString() << QVariantList() << QVariantList()
                                 << QVariantList()
                                 << QStringList{QStringLiteral("<Todas>"), QStringLiteral("<Todas>"),
                                                QStringLiteral("<Todas>")}
                                 << QStringList{QStringLiteral("<Todas>"), QStringLiteral("<Todos>"),
                                                QStringLiteral("<Todas>")};
    // Lines that are empty or hold just blanks are skipped, so this row ends exactly like the
    // empty one, with no filter switched on.
    QTest::newRow("blank lines only")
        << QStringLiteral("\n  \n") << QStringLiteral(" ") << QStringLiteral("\n\n") << QVariantList()
        << QVariantList() << QVariantList()
        << QStringList{QStringLiteral("<Todas>"), QStringLiteral("<Todas>"), QStringLiteral("<Todas>")}
        << QStringList{QStringLiteral("<Todas>"), QStringLiteral("<Todos>"), QStringLiteral("<Todas>")};
    // Leading blanks and a sign are part of a whole number; a qualification keeps its blanks.
    QTest::newRow("values") << QStringLiteral("5\n\n 7") << QStringLiteral("12\n+15")
                            << QStringLiteral("UE\n CN") << QVariantList{5, 7} << QVariantList{12, 15}
                            << QVariantList{QStringLiteral("UE"), QStringLiteral(" CN")}
                            << QStringList{QStringLiteral("5, 7"), QStringLiteral("12, 15"),
                                           QStringLiteral("UE,  CN")}
                            << QStringList{QString(), QString(), QString()};
}

// Follows typed text to the database, the report headings and the labels. In the "values" row
// "5\n\n 7" loses its empty line and becomes 5 and 7 under key 2, "+15" becomes 15 under key 4,
// and " CN" keeps its blank, so the joined heading "UE,  CN" has two blanks after the comma.
void TstTF_RMapaRegistroPHV6::listsBecomeSelectionListsAndFlags() {
    QFETCH(QString, camaras);
    QFETCH(QString, lotes);
    QFETCH(QString, destinos);
    QFETCH(QVariantList, chave2);
    QFETCH(QVariantList, chave4);
    QFETCH(QVariantList, chave3);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, labels);

    Scenario s;
    Window w(s.f);
    w.typeLists(camaras, lotes, destinos);
    // The command takes the focus away from the list being edited: its exit handler runs.
    w.window.edtLote->setFocus();
    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    ScriptedPrintDialogs printDialogs;
    // Scripted before the click, because the print dialog opens and is answered while click() is
    // still running.
    printDialogs.printTo(dir.filePath(QStringLiteral("relatorio.pdf")));
    ScriptedMessages messages;

    click(w.window.B_Imprime);

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).kind, r10::ui::MessageKind::Information);
    // A file that does not exist has size 0 too, so this fails both for a missing and for an empty
    // file.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("relatorio.pdf"))).size() > 0);
    QCOMPARE(selectionList(s.f.connection(), 2), chave2);
    QCOMPARE(selectionList(s.f.connection(), 4), chave4);
    QCOMPARE(selectionList(s.f.connection(), 3), chave3);
    // The flags and the headings come from the same lists: an empty list gives flag 0 and
    // "<Todas>", otherwise the flag is 1 and the heading joins the values with ", ".
    const r10::ph::PhRegisterData::FilterLists& lists = w.window.report().data().filterLists();
    QCOMPARE(lists.filtrarCamara, chave2.isEmpty() ? 0 : 1);
    QCOMPARE(lists.filtrarLote, chave4.isEmpty() ? 0 : 1);
    QCOMPARE(lists.filtrarProcedencia, chave3.isEmpty() ? 0 : 1);
    QCOMPARE((QStringList{lists.listaCamaraFiltro, lists.listaLoteFiltro, lists.listaProcedenciaFiltro}),
             headings);
    // edtLote had the focus when the button was clicked, so its exit handler has already run and
    // its label can be checked before the window is activated again.
    QCOMPARE(w.window.txtLote->text(), labels.at(1));
    // The other labels change when their list is left, in the active window: the offscreen platform
    // gives the activation back to no window when the progress window closes (a desktop gives it
    // to the window below).
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Moving the focus on is what updates the labels: going to edtCamara leaves edtDestinos, and
    // going to edtLote leaves edtCamara.
    w.window.edtDestinos->setFocus();
    w.window.edtCamara->setFocus();
    w.window.edtLote->setFocus();
    QCOMPARE(
        (QStringList{w.window.lblDestinos->text(), w.window.txtLote->text(), w.window.txtCamara->text()}),
        labels);
    // The report ran for the window's line, date and situation.
    const r10::ph::ReportFilter& filtro = w.window.filtro();
    // No line or situation was chosen in this case, so these are the defaults from show(): the
    // first line offered, which is company 1's, and situation 2.
    QCOMPARE(filtro.lineId, double(s.line1));
    QCOMPARE(filtro.slaughterDate, Abate);
    QCOMPARE(filtro.situation, 2);
}

void TstTF_RMapaRegistroPHV6::visualizaShowsTheReportInThePreview() {
    Scenario s;
    Window w(s.f);
    w.window.edtCamara->setPlainText(QStringLiteral("5"));
    ScriptedMessages messages;
    // Stays -1 if the callback below does not get as far as reading the preview, so the later
    // check for more than zero pages also proves that the preview was seen.
    int pages = -1;
    bool modal = false;
    // Queued before the click because the preview is modal: click() does not return until it
    // closes. The timer fires in the event loop running meanwhile, reads the preview and presses
    // B_Sair, which lets click() return.
    QTimer::singleShot(0, &w.window, [&] {
        auto* preview = w.window.findChild<r10::forms::TCF_Preview7*>();
        QVERIFY(preview && preview->isVisible());
        modal = preview->isModal();
        pages = preview->ppViewer1->pageCount();
        preview->B_Sair->performClick();
    });

    click(w.window.B_Visualiza);

    QCOMPARE(messages.count(), 0);
    QVERIFY(modal);
    QVERIFY(pages > 0);
    QCOMPARE(w.window.report().data().filterLists().listaCamaraFiltro, QStringLiteral("5"));
    // The scenario has one animal, in chamber 5, and the filter names that chamber, so exactly one
    // record is left.
    QCOMPARE(w.window.report().data().cds_Relatorio().recordCount(), 1);
}

void TstTF_RMapaRegistroPHV6::notWholeNumberStopsBeforeAnyList_data() {
    QTest::addColumn<QString>("camaras");
    QTest::addColumn<QString>("lotes");
    QTest::addColumn<QString>("message");

    QTest::newRow("lot with trailing blank") << QStringLiteral("5") << QStringLiteral("12\n\n15 \n18")
                                             << QStringLiteral("Lote inválido na linha 3: \"15 \"");
    QTest::newRow("lot with letters") << QStringLiteral("5") << QStringLiteral("12a")
                                      << QStringLiteral("Lote inválido na linha 1: \"12a\"");
    // 2147483648 is one more than the largest signed 32-bit number, 2147483647. It is refused as
    // invalid instead of being wrapped or cut.
    QTest::newRow("lot beyond 32 bits") << QString() << QStringLiteral("12\n2147483648")
                                        << QStringLiteral("Lote inválido na linha 2: \"2147483648\"");
    // The chamber list is read first: its bad line is the one named.
    QTest::newRow("chamber with a decimal") << QStringLiteral("5\n7,5") << QStringLiteral("12x")
                                            << QStringLiteral("Câmara inválida na linha 2: \"7,5\"");
}

// The whole filter is read before the report writes anything: a bad line leaves every selection
// list of the earlier command as it was.
void TstTF_RMapaRegistroPHV6::notWholeNumberStopsBeforeAnyList() {
    QFETCH(QString, camaras);
    QFETCH(QString, lotes);
    QFETCH(QString, message);

    Scenario s;
    Window w(s.f);
    // The qualification "UE" is valid in every row, so the refusal comes from the chamber or the
    // lot list alone.
    w.typeLists(camaras, lotes, QStringLiteral("UE"));
    ScriptedPrintDialogs printDialogs;
    ScriptedMessages messages;

    click(w.window.B_Imprime);

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).kind, r10::ui::MessageKind::Error);
    QCOMPARE(messages.messages().at(0).text, message);
    // In the lot rows with chamber "5" the chamber list was valid. Key 2 still holding 99 shows
    // that lists are not written one by one as they are read.
    for (int chave : {2, 3, 4})
        QCOMPARE(selectionList(s.f.connection(), chave), QVariantList{99});
    // The report's dataset was not opened either: the refusal comes before the report query.
    QVERIFY(!w.window.report().data().cds_Relatorio().isActive());
    // What the user typed stays for correction.
    QCOMPARE(w.window.edtCamara->toPlainText(), camaras);
    QCOMPARE(w.window.edtLote->toPlainText(), lotes);
}

void TstTF_RMapaRegistroPHV6::lookupOffersWhatIsNotListedAndAppends_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("label");
    // The key the lookup writes the listed values to. Chambers use key 1 here, whereas the report
    // reads its chamber filter from key 2, so a lookup does not touch the report's own chamber
    // list.
    QTest::addColumn<int>("chave");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QVariantList>("written");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("result");

    // CN is already listed, so of UE, CN and RU two are offered, and they are appended below CN in
    // creation order.
    QTest::newRow("qualifications") << QStringLiteral("b_pesquisaDestino") << QStringLiteral("edtDestinos")
                                    << QStringLiteral("lblDestinos") << 3 << QStringLiteral("CN")
                                    << QVariantList{QStringLiteral("CN")} << 2
                                    << QStringLiteral("CN\nUE\nRU");
    // " 15" is written to the selection list as the number 15, which leaves lot 12 as the one
    // offer. The text already in the field keeps its leading blank: the lookup appends and does
    // not rewrite.
    QTest::newRow("lots") << QStringLiteral("btnLote") << QStringLiteral("edtLote")
                          << QStringLiteral("txtLote") << 4 << QStringLiteral(" 15") << QVariantList{15} << 1
                          << QStringLiteral(" 15\n12");
    QTest::newRow("chambers") << QStringLiteral("btnCamara") << QStringLiteral("edtCamara")
                              << QStringLiteral("txtCamara") << 1 << QString() << QVariantList() << 2
                              << QStringLiteral("5\n7");
}

// Checks a lookup in both directions: the values already listed go out to the selection list and
// are not offered again, and the chosen rows come back as new lines of the text field.
void TstTF_RMapaRegistroPHV6::lookupOffersWhatIsNotListedAndAppends() {
    QFETCH(QString, button);
    QFETCH(QString, list);
    QFETCH(QString, label);
    QFETCH(int, chave);
    QFETCH(QString, listed);
    QFETCH(QVariantList, written);
    QFETCH(int, offered);
    QFETCH(QString, result);

    Scenario s;
    Window w(s.f);
    auto* edit = w.window.findChild<QPlainTextEdit*>(list);
    edit->setPlainText(listed);
    ScriptedMessages messages;

    int rowsOffered = -1;
    // The rows are counted first, while the lookup is open, and then all of them are chosen and
    // confirmed. B_OK closes the lookup, so performClick() on the button below returns with the
    // list already filled.
    r10::test::whenShown(w.pesquisa, [&] {
        rowsOffered = w.pesquisa.cdsMain.recordCount();
        w.pesquisa.b_SelecionarTodos->performClick();
        w.pesquisa.B_OK->performClick();
    });
    w.window.findChild<r10::ui::ClickButton*>(button)->performClick();

    QCOMPARE(messages.count(), 0);
    QCOMPARE(selectionList(s.f.connection(), chave), written);
    QCOMPARE(rowsOffered, offered);
    QCOMPARE(edit->toPlainText(), result);
    QCOMPARE(w.window.findChild<QLabel*>(label)->text(), QString());

    // A cancelled lookup changes nothing.
    r10::test::whenShown(w.pesquisa, [&] { w.pesquisa.B_Cancela->performClick(); });
    w.window.findChild<r10::ui::ClickButton*>(button)->performClick();
    QCOMPARE(edit->toPlainText(), result);
}

// A missing date stops the lot lookup with a warning. The chamber lookup behaves differently: it
// opens and shows a note instead, as the row "chambers without a date" checks.
void TstTF_RMapaRegistroPHV6::lotLookupWithoutDateWarnsAndWritesNothing() {
    Scenario s;
    Window w(s.f);
    w.window.report().data().selectionLists().replace(4, QList<qint64>{99});
    w.window.edtLote->setPlainText(QStringLiteral("12"));
    w.window.setDataAbate(QDate());
    ScriptedMessages messages;
    bool opened = false;
    // Set up just to catch a lookup that opens by mistake; opened is expected to stay false.
    r10::test::whenShown(w.pesquisa, [&] { opened = true; });

    click(w.window.btnLote);

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).kind, r10::ui::MessageKind::Warning);
    QCOMPARE(messages.messages().at(0).text,
             QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    QCOMPARE(messages.messages().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!opened);
    // The date is checked before the typed lots are written: the field holds 12, but key 4 still
    // has its old 99.
    QCOMPARE(selectionList(s.f.connection(), 4), QVariantList{99});
    QCOMPARE(w.window.edtLote->toPlainText(), QStringLiteral("12"));
}

void TstTF_RMapaRegistroPHV6::f3OpensTheLookupOfEveryList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("chave");
    QTest::addColumn<QVariantList>("written");

    // The same keystroke "5" is written as text for qualifications and as a number for lots and
    // chambers.
    QTest::newRow("qualifications") << QStringLiteral("edtDestinos") << 3
                                    << QVariantList{QStringLiteral("5")};
    // The scenario has no lot 5. The value is written all the same, since a typed number has to be
    // a whole number but not a known one.
    QTest::newRow("lots") << QStringLiteral("edtLote") << 4 << QVariantList{5};
    QTest::newRow("chambers") << QStringLiteral("edtCamara") << 1 << QVariantList{5};
}

void TstTF_RMapaRegistroPHV6::f3OpensTheLookupOfEveryList() {
    QFETCH(QString, list);
    QFETCH(int, chave);
    QFETCH(QVariantList, written);

    Scenario s;
    Window w(s.f);
    // The old 99 must be gone afterwards, which shows that the lookup replaces its list and does
    // not add to it.
    w.window.report().data().selectionLists().replace(chave, QList<qint64>{99});
    auto* edit = w.window.findChild<QPlainTextEdit*>(list);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5"));
    ScriptedMessages messages;
    bool opened = false;
    // Queued before F3, because that key press returns after the lookup has been closed again.
    lookThenEsc(w.pesquisa, [&] { opened = true; });

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);

    QVERIFY(opened);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(edit->toPlainText(), QStringLiteral("5"));
    // Cancelled, the lookup hands the keys back to the list.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // What the list holds went to the lookup's selection list, which leaves it out.
    QCOMPARE(selectionList(s.f.connection(), chave), written);
}

void TstTF_RMapaRegistroPHV6::lineListShowsCurrentCompanyFirst() {
    Scenario s;
    // Sorts before "Z Linha da empresa 1" although it was created later, so it takes the top of
    // the list and becomes the default line.
    const qint64 co1Second = s.f.line(1, QStringLiteral("B Linha da empresa 1"));
    // A line of company 1 that must not be offered: it is missing from both expected lists below.
    // Its name would put it between the other two lines of that company.
    s.f.line(1, QStringLiteral("Linha de outro processo"), QStringLiteral("4321"), QStringLiteral("Unidade"),
             1, QStringLiteral("A"));
    Window w(s.f);

    const auto shown = [&] {
        QStringList items;
        for (int i = 0; i < w.window.DBLookupComboBoxLinha->count(); ++i)
            items << w.window.DBLookupComboBoxLinha->itemText(i);
        return items;
    };
    // The lines of the session's company come first, sorted by name, and the other company's
    // follow. Sorted by name alone, "A Linha da empresa 2" would lead.
    QCOMPARE(shown(),
             (QStringList{QStringLiteral("B Linha da empresa 1"), QStringLiteral("Z Linha da empresa 1"),
                          QStringLiteral("A Linha da empresa 2")}));
    QCOMPARE(w.window.linhaProducao(), double(co1Second));

    // Shown again after the session changed company: that company's lines come first.
    s.f.setEmpresa(2);
    // The line list is filled when the window is shown, so the new company takes effect through
    // hide() and show().
    w.window.hide();
    w.window.show();
    QCOMPARE(shown(),
             (QStringList{QStringLiteral("A Linha da empresa 2"), QStringLiteral("B Linha da empresa 1"),
                          QStringLiteral("Z Linha da empresa 1")}));
    // The selection moves with the list: after the refill the first line is chosen, now company
    // 2's.
    QCOMPARE(w.window.linhaProducao(), double(s.line2));
}

void TstTF_RMapaRegistroPHV6::emissionDateFollowsTheChosenLine() {
    Scenario s;
    Window w(s.f);
    QComboBox* linhas = w.window.DBLookupComboBoxLinha;
    QCOMPARE(linhas->currentText(), QStringLiteral("Z Linha da empresa 1"));
    QVERIFY(!w.window.filtro().imprimiDataEmissao);

    // Choosing company 2's line closes the list on it.
    linhas->setFocus();
    // With company 1 current its line is on top, so one step down reaches company 2's line.
    QTest::keyClick(linhas, Qt::Key_Down);
    QCOMPARE(linhas->currentText(), QStringLiteral("A Linha da empresa 2"));
    QVERIFY(w.window.filtro().imprimiDataEmissao);
    QCOMPARE(w.window.linhaProducao(), double(s.line2));

    // The lookups take the company from the same row: company 2 has no lots on the day.
    int rowsOffered = -1;
    // The date is still Abate, when company 1 has lots 12 and 15. An offer of 0 rows therefore
    // comes from the changed line, and it differs from -1, which would mean that the lookup did
    // not open.
    r10::test::whenShown(w.pesquisa, [&] { rowsOffered = w.pesquisa.cdsMain.recordCount(); });
    w.window.btnLote->performClick();
    QCOMPARE(rowsOffered, 0);

    QTest::keyClick(linhas, Qt::Key_Up);
    QVERIFY(!w.window.filtro().imprimiDataEmissao);
}

void TstTF_RMapaRegistroPHV6::showSetsTheDefaults() {
    // A bare fixture, without companies or lines, gives an empty line list. The Window helper is
    // not used because it replaces the date that show() sets, which is checked here.
    Fixture f;
    r10::lookup::TF_PesquisaGlobal7Report pesquisa(&f.connection());
    TF_RMapaRegistroPHV6 window(f.connection(), pesquisa);
    // Set to something other than the default, so that finding 2 after show() proves that showing
    // the window resets it.
    window.setSituacao(0);
    window.show();

    QCOMPARE(window.windowTitle(), QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    QCOMPARE(window.dataAbate(), QDate::currentDate());
    QCOMPARE(window.cxDateEditDataAbate->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(window.situacao(), 2);
    // No line to choose: key 0 and no emission date.
    QCOMPARE(window.DBLookupComboBoxLinha->count(), 0);
    // With no line to choose the key is 0 and not an error, so code reading it has to treat 0 as
    // "no line".
    QCOMPARE(window.linhaProducao(), 0.0);
    QVERIFY(!window.filtro().imprimiDataEmissao);
    QCOMPARE(window.txtLote->text(), QStringLiteral("<Todas>"));

    // The date may be emptied.
    window.cxDateEditDataAbate->clear();
    // An emptied field gives an invalid QDate, not the previous date or today's. The commands
    // depend on this to notice a missing date.
    QVERIFY(!window.dataAbate().isValid());
}

void TstTF_RMapaRegistroPHV6::imprimeAsksThroughThePrintDialog_data() {
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("prints");
    // 0 for both page numbers stands for the whole report. 2 to 2 prints one of its two pages.
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    // -1 is what pdfPageCount() returns when there is no file, the expected result where nothing
    // is printed.
    QTest::addColumn<int>("pagesPrinted");
    QTest::addColumn<QString>("message"); // %1: the PDF file; empty: no message

    const QStringList printer{QStringLiteral("Impressora do laboratório")};
    QTest::newRow("all pages") << printer << true << 0 << 0 << 2
                               << QStringLiteral("Relatório gravado no arquivo \"%1\" (2 páginas).");
    // One printed page also changes the wording of the message: "(1 página)" and not "(1
    // páginas)".
    QTest::newRow("page range") << printer << true << 2 << 2 << 1
                                << QStringLiteral("Relatório gravado no arquivo \"%1\" (1 página).");
    // Cancelling the dialog is a normal way out: no file and no message.
    QTest::newRow("cancel prints nothing") << printer << false << 0 << 0 << -1 << QString();
    QTest::newRow("no printer: said before the report")
        << QStringList() << false << 0 << 0 << -1
        << QStringLiteral("Nenhuma impressora está instalada neste computador. Instale uma impressora para "
                          "imprimir, ou use Visualiza para ver o relatório na tela.");
}

void TstTF_RMapaRegistroPHV6::imprimeAsksThroughThePrintDialog() {
    QFETCH(QStringList, printers);
    QFETCH(bool, prints);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, pagesPrinted);
    QFETCH(QString, message);

    Scenario s;
    Window w(s.f);
    // Marks the lists with 99 and types chamber 5, so a command that got as far as writing would
    // leave 5 under key 2.
    w.typeLists(QStringLiteral("5"), QString(), QString());
    QTemporaryDir dir(qEnvironmentVariable("R10_TEST_TMP"));
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    ScriptedPrintDialogs printDialogs(printers);
    // A dialog that is not scripted counts as cancelled, which is how the cancel row works.
    if (prints)
        printDialogs.printTo(pdf, fromPage, toPage);
    ScriptedMessages messages;

    click(w.window.B_Imprime);

    // Compared in every row, so a file written after a cancel or without a printer would fail
    // here.
    QCOMPARE(pdfPageCount(pdf), pagesPrinted);
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(messages.messages().at(0).text, message.arg(pdf));
    // The missing printer is noticed first, before the filter is written. With a printer, the
    // report is built before the dialog opens, since even the cancelled dialog already offers
    // pages 1 to 2.
    if (printers.isEmpty()) {
        // Refused before any statement: no dialog, the lists of the last command untouched.
        QCOMPARE(printDialogs.shown().size(), 0);
        QCOMPARE(selectionList(s.f.connection(), 2), QVariantList{99});
    } else {
        // The dialog offers the report's pages.
        QCOMPARE(printDialogs.shown().size(), 1);
        QCOMPARE(printDialogs.shown().at(0).minPage, 1);
        QCOMPARE(printDialogs.shown().at(0).maxPage, 2);
    }
}

// A date that cannot be read is refused in the same way by the report buttons and by the lookups.
// The message quotes the text as typed, except for a blank field, where there is nothing to quote.
void TstTF_RMapaRegistroPHV6::invalidDateRefusedBeforeAnyStatement_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    const QString impossible = QStringLiteral("Data do abate inválida: 31/02/2026");
    QTest::newRow("preview") << "31/02/2026"
                             << "B_Visualiza" << impossible;
    QTest::newRow("print") << "31/02/2026"
                           << "B_Imprime" << impossible;
    // The text is read strictly as day, month, year. Month 13 is refused instead of being swapped
    // to give 13 October.
    QTest::newRow("month 13") << "10/13/2026"
                              << "B_Visualiza" << QStringLiteral("Data do abate inválida: 10/13/2026");
    // A year of two digits is refused, while "7/12/2026" with its one-digit day is accepted in the
    // next case.
    QTest::newRow("cut short") << "7/12/26"
                               << "B_Visualiza" << QStringLiteral("Data do abate inválida: 7/12/26");
    // This wording belongs to the report commands. A blank date gets a different warning from the
    // lot lookup, and the chamber lookup opens without one.
    QTest::newRow("blank") << ""
                           << "B_Visualiza"
                           << QStringLiteral("Informe a Data do Abate antes de emitir o relatório.");
    QTest::newRow("lot lookup") << "31/02/2026"
                                << "btnLote" << impossible;
    QTest::newRow("chamber lookup") << "31/02/2026"
                                    << "btnCamara" << impossible;
}

void TstTF_RMapaRegistroPHV6::invalidDateRefusedBeforeAnyStatement() {
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);

    Scenario s;
    Window w(s.f);
    w.typeLists(QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("UE"));
    // typeLists() marks keys 2, 3 and 4. Key 1 is where the chamber lookup writes, so it needs its
    // own mark for the "btnCamara" row.
    w.window.report().data().selectionLists().replace(1, QList<qint64>{99});
    typeDate(w.window, typed);
    ScriptedPrintDialogs printDialogs;
    ScriptedMessages messages;
    bool lookupOpened = false;
    // Expected not to fire: a lookup opened in spite of the bad date would set lookupOpened.
    r10::test::whenShown(w.pesquisa, [&] { lookupOpened = true; });

    click(w.window.findChild<QWidget*>(button));

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).text, message);
    // After the message the focus is in the date field with the typed text untouched, so the user
    // can correct it at once.
    QCOMPARE(QApplication::focusWidget(), w.window.cxDateEditDataAbate);
    QCOMPARE(w.window.cxDateEditDataAbate->text(), typed);
    QVERIFY(!lookupOpened);
    QCOMPARE(printDialogs.shown().size(), 0);
    // All four lists are checked in every row, whichever button was pressed, because a valid
    // filter was typed into the three fields and would have replaced the marks.
    for (int chave : {1, 2, 3, 4})
        QCOMPARE(selectionList(s.f.connection(), chave), QVariantList{99});
    QVERIFY(!w.window.report().data().cds_Relatorio().isActive());
}

void TstTF_RMapaRegistroPHV6::typedDateTakesItsFullForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    // Day first: this is 7 December, not 12 July.
    QTest::newRow("one-digit day") << "7/12/2026" << QDate(2026, 12, 7);
    QTest::newRow("one-digit day and month") << "7/3/2026" << QDate(2026, 3, 7);
    // Eight digits without separators are split as day 10, month 03, year 2026.
    QTest::newRow("digits only") << "10032026" << QDate(2026, 3, 10);
    // 2028 is a leap year, so 29 February exists and has to be accepted.
    QTest::newRow("full form") << "29/02/2028" << QDate(2028, 2, 29);
}

void TstTF_RMapaRegistroPHV6::typedDateTakesItsFullForm() {
    QFETCH(QString, typed);
    QFETCH(QDate, date);

    Scenario s;
    Window w(s.f);
    typeDate(w.window, typed);
    // The date can be read while the field is still being edited, before its text has been
    // completed.
    QCOMPARE(w.window.dataAbate(), date);
    // Enter leaves the field like Tab.
    QTest::keyClick(w.window.cxDateEditDataAbate, Qt::Key_Return);
    // Enter moves on to the next field in the Tab order, edtDestinos. Leaving the field is also
    // what rewrites the text, so "7/3/2026" now reads "07/03/2026".
    QCOMPARE(QApplication::focusWidget(), w.window.edtDestinos);
    QCOMPARE(w.window.cxDateEditDataAbate->text(), date.toString(QStringLiteral("dd/MM/yyyy")));

    // The report runs for that day.
    QTimer::singleShot(0, &w.window, [&] {
        if (auto* preview = w.window.findChild<r10::forms::TCF_Preview7*>())
            preview->close();
    });
    // The timer above has to be queued first, since an open preview holds up this click. Just the
    // "digits only" row falls on Abate; for the other days the scenario has no lots, and the
    // callback closes a preview only if it finds one.
    click(w.window.B_Visualiza);
    QCOMPARE(w.window.filtro().slaughterDate, date);
}

// Takes the calendar through a choice and through an abandoned choice. Enter and Esc must act on
// the calendar alone, so the window is checked to be still visible after both.
void TstTF_RMapaRegistroPHV6::calendarPicksTheDate() {
    Scenario s;
    Window w(s.f);
    r10::ui::DateEdit* field = w.window.cxDateEditDataAbate;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = field->calendar();
    QVERIFY(calendar && calendar->isVisible());
    // The calendar opens on the field's own date. The next steps count from it: one key to the
    // right gives 11 March.
    QCOMPARE(calendar->selectedDate(), Abate);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QStringLiteral("11/03/2026"));
    QVERIFY(w.window.isVisible());

    // The button at the field's end opens it too; Esc closes it and keeps the date.
    field->findChild<QAction*>(QStringLiteral("AbrirCalendario"))->trigger();
    QVERIFY(calendar->isVisible());
    // The step back to 10 March is thrown away by Esc, so the field must still show the 11th.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(field->text(), QStringLiteral("11/03/2026"));
    QVERIFY(w.window.isVisible());
}

void TstTF_RMapaRegistroPHV6::ctrlEnterStartsALineInTheLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("next");
    // Each list is followed by its lookup button.
    QTest::newRow("Habilitação") << "edtDestinos"
                                 << "b_pesquisaDestino";
    QTest::newRow("Lote") << "edtLote"
                          << "btnLote";
    QTest::newRow("Câmara") << "edtCamara"
                            << "btnCamara";
}

// Ctrl+Enter and Shift with the keypad's Enter start a new line and keep the focus in the list. A
// plain Enter moves on to the lookup button and must leave the text as it is.
void TstTF_RMapaRegistroPHV6::ctrlEnterStartsALineInTheLists() {
    QFETCH(QString, list);
    QFETCH(QString, next);

    Scenario s;
    Window w(s.f);
    auto* edit = w.window.findChild<QPlainTextEdit*>(list);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("15"));
    // Key_Enter with KeypadModifier is the Enter of the numeric pad, a different key code from
    // Key_Return, so both are tried.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("18"));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->toPlainText(), QStringLiteral("12\n15\n18"));

    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
    QCOMPARE(edit->toPlainText(), QStringLiteral("12\n15\n18"));
}

// Tab from the line list visits every field and lookup button, then the chosen situation only: Space
// there keeps the filter, the arrows change it, and the next Tab stop follows the choice.
void TstTF_RMapaRegistroPHV6::tabReachesEveryLookupAndTheChosenSituation() {
    Scenario s;
    Window w(s.f);
    w.window.DBLookupComboBoxLinha->setFocus();
    QStringList visited;
    // Eight steps: the date, three lists each followed by its button, and a single stop for the
    // whole situation group.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{QStringLiteral("cxDateEditDataAbate"), QStringLiteral("edtDestinos"),
                                   QStringLiteral("b_pesquisaDestino"), QStringLiteral("edtLote"),
                                   QStringLiteral("btnLote"), QStringLiteral("edtCamara"),
                                   QStringLiteral("btnCamara"), QStringLiteral("rgSituacaoItem2")}));
    // Space on the option that is already chosen must not change it, so passing through the group
    // with the keyboard keeps the filter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w.window.situacao(), 2);
    // The arrow moves the choice and the focus together, from item 2 to item 1. The number in the
    // object name is the value situacao() returns.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(w.window.situacao(), 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("rgSituacaoItem1"));

    // Back to the chamber button, and Tab enters the group on the new choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab leaves the whole group in one step and does not stop on the other options.
    QCOMPARE(QApplication::focusWidget(), w.window.btnCamara);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("rgSituacaoItem1"));

    // Space on a lookup button opens its lookup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    bool opened = false;
    // Queued before Space is pressed, since the button opens the lookup inside that key press.
    lookThenEsc(w.pesquisa, [&] { opened = true; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(opened);
    QTRY_COMPARE(QApplication::focusWidget(), w.window.btnCamara);
    // Opening and leaving the lookup does not disturb the situation chosen before.
    QCOMPARE(w.window.situacao(), 1);
}

void TstTF_RMapaRegistroPHV6::refusedLineTakesTheFocus_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("typed"); // one line each
    QTest::addColumn<int>("key");           // Alt+V (Visualiza) or F3 in the list
    QTest::addColumn<QString>("message");
    // What the window selects in the list: the refused line alone, not the whole text, so typing
    // replaces just the bad value.
    QTest::addColumn<QString>("selected");

    QTest::newRow("chamber, Visualiza")
        << QStringLiteral("edtCamara") << QStringList{QStringLiteral("7,5")} << int(Qt::Key_V)
        << QStringLiteral("Câmara inválida na linha 1: \"7,5\"") << QStringLiteral("7,5");
    QTest::newRow("lot on line 2, Visualiza")
        << QStringLiteral("edtLote") << QStringList{QStringLiteral("12"), QStringLiteral("15a")}
        << int(Qt::Key_V) << QStringLiteral("Lote inválido na linha 2: \"15a\"") << QStringLiteral("15a");
    QTest::newRow("chamber, its lookup")
        << QStringLiteral("edtCamara") << QStringList{QStringLiteral("x")} << int(Qt::Key_F3)
        << QStringLiteral("Câmara inválida na linha 1: \"x\"") << QStringLiteral("x");
}

void TstTF_RMapaRegistroPHV6::refusedLineTakesTheFocus() {
    QFETCH(QString, list);
    QFETCH(QStringList, typed);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, selected);

    Scenario s;
    Window w(s.f);
    auto* edit = w.window.findChild<QPlainTextEdit*>(list);
    edit->setFocus();
    // Typed with keys, so the next line is started with Ctrl+Enter; a plain Enter would leave the
    // list.
    for (int i = 0; i < typed.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(edit, typed.at(i));
    }
    // Elsewhere when the command starts.
    w.window.DBLookupComboBoxLinha->setFocus();
    // F3 is handled in the list itself, so this row needs the focus back there. The Alt+V rows
    // start from the line list and show that the focus is really moved.
    if (key == Qt::Key_F3)
        edit->setFocus();
    ScriptedMessages messages;
    bool lookupOpened = false;
    r10::test::whenShown(w.pesquisa, [&] { lookupOpened = true; });

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_V ? Qt::AltModifier : Qt::NoModifier);

    // A mnemonic presses its button for a moment before it clicks.
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).text, message);
    // In the F3 row the list is checked before the lookup opens. In the other rows no lookup is
    // involved.
    QVERIFY(!lookupOpened);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->textCursor().selectedText(), selected);
}

// The lookup is a child of the module's hidden owner window, as the module makes it; the filter
// window stands away from the screen's centre.
void TstTF_RMapaRegistroPHV6::lookupOpensOverTheWindow() {
    Scenario s;
    // Declared before the Window on purpose. The lookup, a member of w, becomes a child of owner
    // below, and a QObject parent deletes its children. Since w is destroyed first, the lookup has
    // already detached itself when owner goes.
    r10::ui::OwnerWindow owner;
    Window w(s.f);
    // The window flags are passed along because setParent() without them resets the flags, and the
    // lookup would become an embedded widget inside owner instead of a window of its own.
    w.pesquisa.setParent(&owner, w.pesquisa.windowFlags());
    // Moved aside so that a lookup centred on the screen or on the hidden owner does not pass by
    // coincidence.
    w.window.move(200, 30);
    QPoint windowCentre;
    QPoint lookupCentre;
    // Both positions are taken while the lookup is open, because it is closed again before the key
    // press below returns.
    lookThenEsc(w.pesquisa, [&] {
        windowCentre = w.window.frameGeometry().center();
        lookupCentre = w.pesquisa.frameGeometry().center();
    });
    w.window.edtCamara->setFocus();
    QTest::keyClick(w.window.edtCamara, Qt::Key_F3);
    // Within the frame's margins, which the first show alone makes known.
    QVERIFY2((windowCentre - lookupCentre).manhattanLength() <= 8,
             qPrintable(QStringLiteral("janela %1,%2, pesquisa %3,%4")
                            .arg(windowCentre.x())
                            .arg(windowCentre.y())
                            .arg(lookupCentre.x())
                            .arg(lookupCentre.y())));
}

// F3, a word, Enter, Down, Space, Enter: the second lot of the day in the list, the focus back on
// it, and the report's filter with it.
void TstTF_RMapaRegistroPHV6::lotPickedFromTheKeyboard() {
    Scenario s;
    Window w(s.f);
    w.window.edtLote->setFocus();
    QString searchText;
    // Keys go to whatever has the focus at that moment, so this also checks how the lookup passes
    // it on: the text lands in the search field, and after Enter the Down and Space keys act on
    // the rows.
    r10::test::whenShown(w.pesquisa, [&] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("("));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Read after Space was pressed: the text is still "(", so the blank marked a row and was
        // not typed into the search.
        searchText = w.pesquisa.Word_Search->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);

    QCOMPARE(searchText, QStringLiteral("("));
    QCOMPARE(w.window.edtLote->toPlainText(), QStringLiteral("15"));
    // Once the window is active again.
    QTRY_COMPARE(QApplication::focusWidget(), w.window.edtLote);
    // readFiltro() takes the filter from the fields as they stand, so lot 15 is there without a
    // report having been run.
    QCOMPARE(w.window.readFiltro().lots, QList<qint64>{15});
}

void TstTF_RMapaRegistroPHV6::lookupSaysWhenItHasNothingToOffer_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("note"); // empty: rows, no note

    QTest::newRow("lots of the day") << QStringLiteral("edtLote") << QString() << Abate << QString();
    // Abate plus one day is 11/03/2026. The scenario has nothing on that day, and the note names
    // the date that was searched.
    QTest::newRow("a day without lots")
        << QStringLiteral("edtLote") << QString() << Abate.addDays(1)
        << QStringLiteral("Nenhum lote abatido em 11/03/2026 na empresa da linha escolhida.");
    // Both lots of the day are already listed, so nothing is left. The wording changes to "Nenhum
    // outro lote", which tells the user that the lots exist but are taken.
    QTest::newRow("every lot listed")
        << QStringLiteral("edtLote") << QStringLiteral("12\n15") << Abate
        << QStringLiteral("Nenhum outro lote abatido em 10/03/2026 na empresa da "
                          "linha escolhida.");
    QTest::newRow("a day without chambers")
        << QStringLiteral("edtCamara") << QString() << Abate.addDays(1)
        << QStringLiteral("Nenhuma câmara com abertura em 11/03/2026 na empresa da linha escolhida.");
    // A blank date does not stop the chamber lookup. It opens empty, and its note asks for the
    // date instead of reporting that there are no chambers.
    QTest::newRow("chambers without a date")
        << QStringLiteral("edtCamara") << QString() << QDate()
        << QStringLiteral("Informe a Data do Abate para ver as câmaras com "
                          "abertura no dia.");
    // Qualifications do not depend on the day, so this note mentions neither a date nor a company.
    QTest::newRow("every qualification listed")
        << QStringLiteral("edtDestinos") << QStringLiteral("UE\nCN\nRU") << Abate
        << QStringLiteral("Nenhuma outra habilitação cadastrada.");
}

void TstTF_RMapaRegistroPHV6::lookupSaysWhenItHasNothingToOffer() {
    QFETCH(QString, list);
    QFETCH(QString, listed);
    QFETCH(QDate, date);
    QFETCH(QString, note);

    Scenario s;
    Window w(s.f);
    // Runs after the Window constructor has set Abate, so the row's date replaces it. A null date
    // empties the field.
    w.window.setDataAbate(date);
    auto* edit = w.window.findChild<QPlainTextEdit*>(list);
    edit->setPlainText(listed);
    edit->setFocus();
    bool shown = false;
    QString text;
    int rows = -1;
    // The note and the rows are read while the lookup is open, and Esc then closes it without
    // choosing.
    lookThenEsc(w.pesquisa, [&] {
        shown = w.pesquisa.lblSemRegistros->isVisible();
        text = w.pesquisa.lblSemRegistros->text();
        rows = w.pesquisa.cxGrid1DBTableView1->model()->rowCount();
    });
    QTest::keyClick(edit, Qt::Key_F3);

    QCOMPARE(shown, !note.isEmpty());
    // Ties the note to the grid: it is shown exactly when there are no rows, so neither a silent
    // empty grid nor a note above rows gets through.
    QCOMPARE(rows == 0, !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(text, note);
}

// The window shows again with the line, situation and lists of the user's last report, as typed and
// chosen, but on today's date; a remembered line no longer offered leaves the first.
void TstTF_RMapaRegistroPHV6::remembersTheLastFilterButNotTheDate_data() {
    QTest::addColumn<bool>("lineOffered");
    QTest::newRow("the line still offered") << true;
    QTest::newRow("a line no longer offered") << false;
}

void TstTF_RMapaRegistroPHV6::remembersTheLastFilterButNotTheDate() {
    QFETCH(bool, lineOffered);
    Scenario s;
    {
        // Lives only to the end of this block. The window built later can therefore get these
        // choices back from the remembered filter alone.
        Window w(s.f);
        w.window.DBLookupComboBoxLinha->setFocus();
        QTest::keyClick(w.window.DBLookupComboBoxLinha, Qt::Key_Down);
        QCOMPARE(w.window.linhaProducao(), double(s.line2));
        // The first option of the group is situation 0. It differs from the default 2, so finding
        // it again cannot be the work of show().
        auto* conforme = w.window.rgSituacao->findChildren<QRadioButton*>().at(0);
        conforme->setFocus();
        QTest::keyClick(conforme, Qt::Key_Space);
        QCOMPARE(w.window.situacao(), 0);
        QTest::keyClicks(w.window.edtDestinos, QStringLiteral("UE"));
        QTest::keyClicks(w.window.edtLote, QStringLiteral("12"));
        QTest::keyClicks(w.window.edtCamara, QStringLiteral("5"));
        ScriptedPrintDialogs printDialogs; // cancelled: the report ran, nothing printed
        ScriptedMessages messages;
        click(w.window.B_Imprime);
        // The dialog was shown and cancelled, and the filter is still remembered below: running
        // the report is enough, printing is not required.
        QCOMPARE(printDialogs.shown().size(), 1);
    }
    if (!lineOffered) {
        std::optional<r10::ph::RememberedFilter> remembered = r10::ph::RememberedFilter::load();
        QVERIFY(remembered);
        // 999 is no line of the scenario, which stands for a line that has been removed since the
        // last report.
        remembered->lineId = 999;
        remembered->save();
    }

    // Built by hand because the Window helper sets Abate after showing, and that would hide
    // whether the date starts as today.
    r10::lookup::TF_PesquisaGlobal7Report pesquisa(&s.f.connection());
    TF_RMapaRegistroPHV6 window(s.f.connection(), pesquisa);
    window.show();
    QCOMPARE(window.dataAbate(), QDate::currentDate());
    // An unknown line falls back to the first one offered, company 1's. The situation and the
    // lists below are restored in both rows, so a lost line does not discard the rest.
    QCOMPARE(window.linhaProducao(), double(lineOffered ? s.line2 : s.line1));
    QCOMPARE(window.situacao(), 0);
    QCOMPARE((QStringList{window.edtDestinos->toPlainText(), window.edtLote->toPlainText(),
                          window.edtCamara->toPlainText()}),
             (QStringList{QStringLiteral("UE"), QStringLiteral("12"), QStringLiteral("5")}));
    // The labels say the lists are not empty.
    QCOMPARE((QStringList{window.lblDestinos->text(), window.txtLote->text(), window.txtCamara->text()}),
             (QStringList{QString(), QString(), QString()}));
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included here,
// after the class. QTEST_MAIN supplies main() with the application object the widgets need.
QTEST_MAIN(TstTF_RMapaRegistroPHV6)
#include "tst_TF_RMapaRegistroPHV6.moc"
