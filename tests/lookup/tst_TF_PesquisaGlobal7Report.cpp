/*
 * Drives the multi-selection search dialog with keys and mouse and checks the list of SIGLA texts
 * it returns. prepare fills the dialog's parameters, whenShown queues the steps, and Open then
 * runs the dialog and returns once it has ended: no list means cancelled, while an empty list is a
 * confirmed choice of nothing. Values that must be judged after the dialog has closed are copied
 * to locals inside the steps. The tests share one database and only read from it, so row positions
 * stay predictable.
 */
#include "DialogDriver.h"
#include "LookupDatabase.h"

#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Error.h"
#include "platform/ui/ScriptedMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace r10;
using lookup::TF_PesquisaGlobal7Report;
using test::columnTexts;
using test::strings;
using test::whenShown;

namespace {

// SEL becomes the tick column 0, and SIGLA behind it supplies the returned texts. ATIVO feeds the
// status filter. The order by rowid fixes the positions: with the inactive RU left out, rows 0 to
// 3 are UE, CN, DO, AC.
const QString DestinationSql = QStringLiteral(
    "select 0 SEL, SIGLA \"Destino\", DESCRICAO \"Descrição\", ATIVO from DESTINO order by rowid");

// Reads the ticks from the check state of column 0, top to bottom. Anything but Qt::Checked counts
// as false.
QList<bool> marks(const QTableView* grid) {
    QList<bool> result;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        result.append(grid->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return result;
}

// Needed before each Open, since Open puts the parameters back to their defaults when it ends,
// also when it throws.
void prepare(TF_PesquisaGlobal7Report& dialog, const QString& sql = DestinationSql) {
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
}

} // namespace

class TestMultiSelection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void searchText_data();
    void searchText();
    void statusBoxes();
    void markingButtons();
    void okAndCancel_data();
    void okAndCancel();
    void oneRowStatementStaysOpen();
    void searchErrorLeavesDialogUsable();
    void openErrorResetsParameters();
    void dropDownKeepsEnterAndEsc_data();
    void dropDownKeepsEnterAndEsc();
    void keyboardTicking();
    void checkColumnWidth_data();
    void checkColumnWidth();
    void cutTextsShowAsTooltips();
    void disabledSearchButtonLooksDisabled();
    void enterInTheSearchMovesToTheGrid();
    void searchListsShowEveryEntryWhole();

private:
    // Null until initTestCase has run; the dialogs in the tests borrow its connection and are gone
    // before it.
    std::unique_ptr<test::LookupDatabase> m_db;
};

void TestMultiSelection::initTestCase() {
    m_db = std::make_unique<test::LookupDatabase>();
}

// The caseMode texts are object names of the radio buttons and must match them exactly, because
// searchText looks the buttons up by name.
void TestMultiSelection::searchText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caseMode");
    QTest::addColumn<QStringList>("result"); // empty: no single row, the dialog stays open

    // The typed "d'o" matches "D'Oeste", so plain letters are matched without regard to case in
    // this mode, and the quote must not break the statement.
    QTest::newRow("quote found, one row confirms") << "d'o"
                                                   << "RadioMaiuscula" << strings({"DO"});
    QTest::newRow("upper-case accents match") << "AÇÃO"
                                              << "RadioMaiuscula" << strings({"AC"});
    // Only the plain letters are raised: the text acts like "AçãO", which is not found in "AÇÃO".
    QTest::newRow("lower-case accents stay as typed") << "ação"
                                                      << "RadioMaiuscula" << QStringList{};
    // The mirror case: the stored text counts as "ação", and the typed capitals "ÇÃ" are not
    // lowered to meet it.
    QTest::newRow("lower-case mode") << "ÇÃO"
                                     << "RadioMinuscula" << QStringList{};
    QTest::newRow("identical") << "Ação"
                               << "RadioIdentico" << strings({"AC"});
    // The text alone would match RU. Its ATIVO is 0 and the dialog starts with active rows only,
    // so nothing is found.
    QTest::newRow("inactive row filtered out") << "Rússia"
                                               << "RadioIdentico" << QStringList{};
}

void TestMultiSelection::searchText() {
    QFETCH(QString, text);
    QFETCH(QString, caseMode);
    QFETCH(QStringList, result);

    ui::ScriptedMessages messages;
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    bool stayedOpen = false;
    whenShown(dialog, [&] {
        QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Descrição"));
        QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
        QCOMPARE(dialog.focusWidget(), dialog.Word_Search);
        // A name that matches no radio button gives a null pointer here and crashes the test.
        dialog.findChild<QRadioButton*>(caseMode)->setChecked(true);
        test::typeText(dialog.Word_Search, text);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // With exactly one match, Enter has already confirmed and closed the dialog, so the checks
        // on the empty grid apply only when it is still open.
        stayedOpen = dialog.isVisible();
        if (stayedOpen) {
            QCOMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 0);
            // The empty grid says why; the focus stays for another word.
            QVERIFY(dialog.lblSemRegistros->isVisible());
            QCOMPARE(dialog.lblSemRegistros->text(), QStringLiteral("Nenhum registro atende à pesquisa."));
            QCOMPARE(dialog.focusWidget(), dialog.Word_Search);
        }
    });
    const std::optional<QStringList> values = dialog.Open();

    // An empty expected list stands for two things at once: the search did not close the dialog,
    // and the driver's Cancel then left no values.
    QCOMPARE(stayedOpen, result.isEmpty());
    QCOMPARE(values.has_value(), !result.isEmpty());
    if (values)
        QCOMPARE(*values, result);
    // A search without matches is reported by the label in the grid alone, not by a message.
    QCOMPARE(messages.count(), 0);
}

void TestMultiSelection::statusBoxes() {
    ui::ScriptedMessages messages;
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        // The status panel appears because the statement has an ATIVO column;
        // oneRowStatementStaysOpen checks the opposite.
        QVERIFY(dialog.pnlAtivo->isVisible());
        QCOMPARE(columnTexts(grid, 1), (strings({"UE", "CN", "DO", "AC"})));

        // Only the inactive rows; a check-box search never confirms, even with one row.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        // The order of the two clicks matters: the inactive box is ticked first, so one box is
        // still ticked when this one is cleared. The other way round would bring up the message.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(columnTexts(grid, 1), strings({"RU"}));
        // Inactive rows are drawn in red, active ones in black.
        QCOMPARE(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        // Unticking the last one: the message, and the rows stay.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.messages().at(0).kind, ui::MessageKind::Information);
        QCOMPARE(messages.messages().at(0).text,
                 QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        QCOMPARE(columnTexts(grid, 1), strings({"RU"}));

        // The inactive box stayed unticked after the message although its rows are still shown, so
        // one click on each box ticks both and brings back all five rows.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        QCOMPARE(columnTexts(grid, 1), (strings({"UE", "CN", "RU", "DO", "AC"})));
        QCOMPARE(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    });
    QVERIFY(!dialog.Open());
}

void TestMultiSelection::markingButtons() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        // Made current only to prove below that marking and inverting leave the current row where
        // it was.
        grid->setCurrentIndex(grid->model()->index(2, 1));
        QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton);
        QCOMPARE(marks(grid), (QList<bool>{true, true, true, true}));
        QTest::mouseClick(dialog.b_DesmarcarTodos, Qt::LeftButton);
        QCOMPARE(marks(grid), (QList<bool>{false, false, false, false}));
        // Ticks CN through the model, so that the inversion starts from a mixed state: false,
        // true, false, false becomes true, false, true, true.
        QVERIFY(grid->model()->setData(grid->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton);
        QCOMPARE(marks(grid), (QList<bool>{true, false, true, true}));
        QCOMPARE(grid->currentIndex().row(), 2);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    const std::optional<QStringList> values = dialog.Open();
    QVERIFY(values);
    // The unticked CN is missing, and so is RU, which the status filter keeps out of the grid.
    QCOMPARE(*values, (strings({"UE", "DO", "AC"})));
}

void TestMultiSelection::okAndCancel_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("hasList");
    QTest::newRow("OK, nothing ticked") << "ok" << true;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("close icon") << "close" << false;
    QTest::newRow("double click") << "dblclick" << true;
}

void TestMultiSelection::okAndCancel() {
    QFETCH(QString, action);
    QFETCH(bool, hasList);
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        if (action == QLatin1String("ok")) {
            QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
        } else if (action == QLatin1String("esc")) {
            QTest::keyClick(grid, Qt::Key_Escape);
        } else if (action == QLatin1String("close")) {
            // Closing the window rejects a QDialog, so this must end like Esc, with no list.
            dialog.close();
        } else {
            // Row 1 is CN, and column 2 lies outside the tick column.
            const QRect cell = grid->visualRect(grid->model()->index(1, 2));
            // A real double click: the first click, then the second press as a double click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
    });
    const std::optional<QStringList> values = dialog.Open();
    // Must pass before the list is read below: a failed QCOMPARE returns from the test, so an
    // empty optional is not dereferenced.
    QCOMPARE(values.has_value(), hasList);
    if (action == QLatin1String("ok"))
        QCOMPARE(*values, QStringList());
    // Nothing was ticked, yet the double click returns the row under the mouse; the OK button in
    // the same state returns an empty list.
    if (action == QLatin1String("dblclick"))
        QCOMPARE(*values, strings({"CN"}));
    // The parameters are back at their defaults whichever way the dialog ended.
    QCOMPARE(dialog.parametrosPesquisa.Sql, QString());
    QCOMPARE(dialog.parametrosPesquisa.utilizaMultiplasSelecao, false);
}

void TestMultiSelection::oneRowStatementStaysOpen() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    // One row from the start must not confirm by itself, unlike a typed search that finds one row.
    // Without ATIVO there is nothing to filter by status.
    prepare(dialog, QStringLiteral("select 0 SEL, SIGLA, DESCRICAO from DESTINO where SIGLA = 'CN'"));
    bool openAfterShow = false;
    whenShown(dialog, [&] {
        // The driver skips the steps if the dialog is no longer visible, so the flag stays false
        // if the dialog closed itself on loading.
        openAfterShow = dialog.isVisible();
        QVERIFY(!dialog.pnlAtivo->isVisible());
        QCOMPARE(dialog.ComboBox1->count(), 2); // SEL is not searchable
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Return);
    });
    const std::optional<QStringList> values = dialog.Open();
    QVERIFY(openAfterShow);
    QVERIFY(values);
    // The only row is returned although the test never ticked it.
    QCOMPARE(*values, strings({"CN"}));
}

void TestMultiSelection::searchErrorLeavesDialogUsable() {
    ui::ScriptedMessages messages;
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        // A pattern longer than the database accepts (50000 bytes) makes the search statement fail.
        dialog.Word_Search->setText(QString(30000, QChar(0xE7)));
        // Each of the 30000 letters takes two bytes in UTF-8, 60000 in all, while the text still
        // fits QLineEdit's default limit of 32767 characters.
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        // A failing search is shown as an error message and the dialog goes on, whereas a failing
        // first load is thrown out of Open.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.messages().at(0).kind, ui::MessageKind::Error);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 0);
        // The wait cursor has to be restored on the error path too, or it would stay over the
        // whole application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Index 0 is "Destino". With "=" the text "ue" finds exactly UE, so this F3 confirms
        // without another key and proves that searching works again.
        dialog.ComboBox1->setCurrentIndex(0);
        dialog.ComboBox2->setCurrentIndex(3); // "="
        dialog.Word_Search->setText(QStringLiteral("ue"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
    });
    const std::optional<QStringList> values = dialog.Open();
    QVERIFY(values);
    QCOMPARE(*values, strings({"UE"}));
}

void TestMultiSelection::openErrorResetsParameters() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog, QStringLiteral("select 0 SEL, NADA from DESTINO"));
    // No steps are queued, because the unknown column makes Open throw before the dialog waits for
    // input.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dialog.Open());
    QCOMPARE(dialog.parametrosPesquisa.Sql, QString());
    // prepare does not touch DefaultOperator, so 3 is the value that the reset must restore.
    QCOMPARE(dialog.parametrosPesquisa.DefaultOperator, QVariant(3));
}

void TestMultiSelection::dropDownKeepsEnterAndEsc_data() {
    QTest::addColumn<QString>("comboBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // The column list opens on "Descrição", the operator list on "Contendo"; Up moves once.
    QTest::newRow("column list, Enter picks") << "ComboBox1" << int(Qt::Key_Return) << "Destino";
    // Up has already moved the highlight to "Destino" when Esc closes the list; the move must be
    // dropped.
    QTest::newRow("column list, Esc closes the list") << "ComboBox1" << int(Qt::Key_Escape) << "Descrição";
    // "Finalizado" stands just above "Contendo" in the operator list.
    QTest::newRow("operator list, Enter picks") << "ComboBox2" << int(Qt::Key_Return) << "Finalizado";
    QTest::newRow("operator list, Esc closes the list") << "ComboBox2" << int(Qt::Key_Escape) << "Contendo";
}

void TestMultiSelection::dropDownKeepsEnterAndEsc() {
    QFETCH(QString, comboBox);
    QFETCH(int, key);
    QFETCH(QString, expected);

    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    bool stayedOpen = false;
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        // This tick shows at the end that keys sent to the open list neither changed the marks nor
        // confirmed the dialog.
        QVERIFY(grid->model()->setData(grid->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        auto* combo = dialog.findChild<QComboBox*>(comboBox);
        combo->setFocus();
        // Alt+Down opens the list; the keys that follow go to the list's view, which handles them
        // while it is open.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Up);
        QTest::keyClick(combo->view(), Qt::Key(key));
        // Copied before the checks below, which leave the lambda when they fail.
        stayedOpen = dialog.isVisible();
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), expected);
        QCOMPARE(marks(grid), (QList<bool>{false, true, false, false}));
        // With the list closed, Enter is the window's OK again.
        QTest::keyClick(combo, Qt::Key_Return);
    });
    const std::optional<QStringList> values = dialog.Open();
    QVERIFY(stayedOpen);
    QVERIFY(values);
    QCOMPARE(*values, strings({"CN"}));
}

void TestMultiSelection::keyboardTicking() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        grid->setFocus();
        // The current cell is in column 2, so Space must tick the row from a cell outside the tick
        // column.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(marks(grid), (QList<bool>{false, true, true, false}));
        // Back on row 1, a second Space clears its tick and leaves row 2 ticked.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(marks(grid), (QList<bool>{false, false, true, false}));
        QCOMPARE(grid->currentIndex().row(), 1);

        // Tab goes from the grid through the three marking buttons; Space clicks them.
        for (QWidget* button :
             {static_cast<QWidget*>(dialog.b_SelecionarTodos), static_cast<QWidget*>(dialog.b_DesmarcarTodos),
              static_cast<QWidget*>(dialog.b_InverterSelecao)}) {
            // Sent to whatever has the focus, so the real tab order is followed. Tab must leave
            // the grid instead of moving to its next cell.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button);
        }
        QTest::keyClick(dialog.b_InverterSelecao, Qt::Key_Space);
        // The inversion of false, false, true, false.
        QCOMPARE(marks(grid), (QList<bool>{true, true, false, true}));
        // Enter on a focused button must confirm, not click it: another inversion would return
        // only DO.
        QTest::keyClick(dialog.b_InverterSelecao, Qt::Key_Return);
    });
    const std::optional<QStringList> values = dialog.Open();
    QVERIFY(values);
    QCOMPARE(*values, (strings({"UE", "CN", "AC"})));
}

void TestMultiSelection::checkColumnWidth_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("few columns share the grid") << DestinationSql;
    // The extra JUNTOS column makes the dialog size its columns in the other way; the tick column
    // must keep its width in both.
    QTest::newRow("many columns sized to content")
        << QStringLiteral("select 0 SEL, SIGLA, DESCRICAO, SIGLA || DESCRICAO as JUNTOS, ATIVO from DESTINO");
}

void TestMultiSelection::checkColumnWidth() {
    QFETCH(QString, sql);
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog, sql);
    whenShown(dialog, [&] {
        // The tick column is 41 pixels wide, and widening the window by 200 must not give it a
        // share of the new space.
        QCOMPARE(dialog.cxGrid1DBTableView1->columnWidth(0), 41);
        dialog.resize(dialog.width() + 200, dialog.height());
        // Lets pending resize and layout events run before the width is read again.
        QApplication::processEvents();
        QCOMPARE(dialog.cxGrid1DBTableView1->columnWidth(0), 41);
    });
    QVERIFY(!dialog.Open());
}

void TestMultiSelection::cutTextsShowAsTooltips() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog, QStringLiteral("select 0 SEL, SIGLA, DESCRICAO, SIGLA || DESCRICAO as JUNTOS, ATIVO "
                                   "from DESTINO"));
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        // Narrow enough to cut "União Européia", so that its cell has a reason to show a tooltip.
        grid->horizontalHeader()->resizeSection(2, 30);
        // Sends the tooltip event straight to the viewport, which avoids moving the real mouse and
        // waiting for the hover delay.
        const auto hover = [grid](int row, int column) {
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
        };
        // The cell that fits goes first: a tooltip left over from the cut cell would spoil this
        // check.
        hover(0, 1); // "UE" fits its column
        QVERIFY(!QToolTip::isVisible());
        hover(0, 2);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("União Européia"));
    });
    QVERIFY(!dialog.Open());
}

void TestMultiSelection::disabledSearchButtonLooksDisabled() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    whenShown(dialog, [&] {
        // Without a search text the button is disabled; a single character enables it again.
        dialog.Word_Search->clear();
        QVERIFY(!dialog.B_Localiza->isEnabled());
        const QImage disabled = dialog.B_Localiza->grab().toImage();
        dialog.Word_Search->setText(QStringLiteral("x"));
        QVERIFY(dialog.B_Localiza->isEnabled());
        // Compares the drawn pixels, since a style could leave a disabled button looking the same.
        // One differing pixel is enough to pass.
        QVERIFY(dialog.B_Localiza->grab().toImage() != disabled);
    });
    QVERIFY(!dialog.Open());
}

// Enter searches and hands the rows to the keyboard: Space ticks, Down moves, and neither types into
// the search text.
void TestMultiSelection::enterInTheSearchMovesToTheGrid() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    prepare(dialog);
    QString searched;
    whenShown(dialog, [&] {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        QCOMPARE(dialog.focusWidget(), dialog.Word_Search);
        QVERIFY(!dialog.lblSemRegistros->isVisible());
        // Typed in capitals because accented letters are not raised. "UNIÃO EUROPÉIA" and "AÇÃO"
        // contain it, and two matches keep the dialog open.
        test::typeText(QApplication::focusWidget(), QStringLiteral("ÃO"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(columnTexts(grid, 1), (strings({"UE", "AC"})));
        // The search made the first row current, so one Down reaches AC.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(marks(grid), (QList<bool>{false, true}));
        // Copied before Enter closes the dialog. It must still be "ÃO", without a blank added by
        // the Space that ticked the row.
        searched = dialog.Word_Search->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const std::optional<QStringList> values = dialog.Open();
    QCOMPARE(searched, QString::fromUtf8("ÃO"));
    QVERIFY(values);
    QCOMPARE(*values, strings({"AC"}));
}

// The column and operator lists are at least as wide as their longest entry needs.
void TestMultiSelection::searchListsShowEveryEntryWhole() {
    TF_PesquisaGlobal7Report dialog(&m_db->connection());
    // The long column title makes the width check meaningful for the column list.
    prepare(dialog, QStringLiteral("select 0 SEL, SIGLA \"Destino\", DESCRICAO \"Descrição da habilitação "
                                   "de exportação\", ATIVO from DESTINO"));
    whenShown(dialog, [&] {
        for (QComboBox* combo : {dialog.ComboBox1, dialog.ComboBox2}) {
            // Filled by hand because QComboBox::initStyleOption is protected. The style needs it
            // to compute the part of the box left for text, without frame and arrow.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // Checks the entries that are not selected too; QVERIFY2 names the one that does not
            // fit.
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->itemText(i)) <= field.width(),
                         qPrintable(combo->itemText(i)));
        }
        QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
    });
    QVERIFY(!dialog.Open());
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestMultiSelection)
#include "tst_TF_PesquisaGlobal7Report.moc"
