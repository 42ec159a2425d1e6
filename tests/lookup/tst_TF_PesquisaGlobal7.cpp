/*
 * Drives a modal search dialog with key presses and clicks against a real database and checks the
 * single value it returns. The steps are queued with whenShown before Open is called, because Open
 * runs the dialog's own loop and returns once the dialog has ended; an empty optional means it was
 * cancelled. A failed check inside the steps leaves only the lambda, and the driver then cancels,
 * so the checks after Open still run. The tests share one database and only read from it.
 */
#include "DialogDriver.h"
#include "LookupDatabase.h"

#include "lookup/TF_PesquisaGlobal7.h"
#include "platform/core/Error.h"
#include "platform/ui/ScriptedMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace r10;
using lookup::TF_PesquisaGlobal7;
using test::columnTexts;
using test::strings;
using test::whenShown;

namespace {

// ROWID comes first, so asking Open for column 1 returns the row's number in insertion order.
const QString RowIdSql = QStringLiteral("select rowid as ROWID, SIGLA, DESCRICAO from DESTINO");

} // namespace

class TestSingleSelection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowIdHiddenButReturned();
    void sortAndSearchKeepEachOther();
    void searchWithOneRowConfirms();
    void singleStyleKeys_data();
    void singleStyleKeys();
    void doubleClickConfirms();
    void dropDownKeepsEnterAndEsc();
    void openErrorReachesCaller();

private:
    // Null until initTestCase has run. It outlives the dialogs, which are locals of the tests and
    // use its connection.
    std::unique_ptr<test::LookupDatabase> m_db;
};

void TestSingleSelection::initTestCase() {
    m_db = std::make_unique<test::LookupDatabase>();
}

void TestSingleSelection::rowIdHiddenButReturned() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    whenShown(dialog, [&] {
        // SIGLA and DESCRICAO; the row id is not offered as a search column.
        QCOMPARE(dialog.ComboBox1->count(), 2);
        QCOMPARE(dialog.ComboBox1->itemText(0), QStringLiteral("SIGLA"));
        QVERIFY(dialog.DBGrid1->isColumnHidden(0));
        QVERIFY(!dialog.DBGrid1->isColumnHidden(1));
        QCOMPARE(dialog.focusWidget(), dialog.Word_Search);
        // Rows count from 0, so row 2 is "RU", the third one inserted, with rowid 3. Column 1 is
        // used because column 0 is hidden.
        dialog.DBGrid1->setCurrentIndex(dialog.DBGrid1->model()->index(2, 1));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    const std::optional<QVariant> value = dialog.Open(RowIdSql, 1, 2, 3, lookup::pgWordSearch, {});
    QVERIFY(value);
    QCOMPARE(value->toLongLong(), 3);
}

void TestSingleSelection::sortAndSearchKeepEachOther() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    whenShown(dialog, [&] {
        QTableView* grid = dialog.DBGrid1;
        QCOMPARE(columnTexts(grid, 1), strings({"UE", "CN", "RU", "DO", "AC"}));
        // Two rows or more: the first becomes current and the focus goes to the grid.
        dialog.ComboBox1->setCurrentIndex(1); // DESCRICAO
        // "União Européia", "China" and "Rússia" contain an "i"; "D'Oeste" and "Ação" do not.
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("i"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), grid);
        QCOMPARE(columnTexts(grid, 1), strings({"UE", "CN", "RU"}));

        // The header's signal is emitted directly, without a mouse click. Sorting by SIGLA must
        // keep the three rows found, not bring back all five.
        emit grid->horizontalHeader()->sectionClicked(1);
        QCOMPARE(columnTexts(grid, 1), strings({"CN", "RU", "UE"}));

        dialog.Word_Search->setText(QStringLiteral("n"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        // "n" is in "China" and "União Européia". CN before UE shows that the new search kept the
        // sort; insertion order would give UE first.
        QCOMPARE(columnTexts(grid, 1), strings({"CN", "UE"}));
        QCOMPARE(grid->currentIndex().row(), 0);
    });
    // The steps leave the dialog open, so the driver's Cancel ends it and there is no value.
    QVERIFY(!dialog.Open(RowIdSql, 1, 2, 3, lookup::pgWordSearch, {}));
}

void TestSingleSelection::searchWithOneRowConfirms() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    whenShown(dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(1);
        // The apostrophe must reach the database as plain text, and the lower-case letters must
        // still match "D'Oeste". It is the only match, so this one Enter both searches and
        // confirms.
        dialog.Word_Search->setText(QStringLiteral("d'oes"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    });
    const std::optional<QVariant> value = dialog.Open(QStringLiteral("select SIGLA, DESCRICAO from DESTINO"),
                                                      1, 1, 3, lookup::pgWordSearch, {});
    QVERIFY(value);
    QCOMPARE(value->toString(), QStringLiteral("DO"));
}

void TestSingleSelection::singleStyleKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected"); // empty: cancelled
    QTest::newRow("Enter confirms the current row") << int(Qt::Key_Return) << "AC";
    QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << "";
    // F3 leaves the dialog open here and the driver cancels it, hence the same empty result as for
    // Esc.
    QTest::newRow("F3 does not search") << int(Qt::Key_F3) << "";
}

void TestSingleSelection::singleStyleKeys() {
    QFETCH(int, key);
    QFETCH(QString, expected);
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    whenShown(dialog, [&] {
        // In this style the search controls are hidden and the grid has the focus from the start.
        QVERIFY(!dialog.Panel1->isVisible());
        QVERIFY(!dialog.B_Localiza->isVisible());
        QCOMPARE(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key(key));
    });
    // Ordered by the caller's column: AC comes first.
    const std::optional<QVariant> value = dialog.Open(QStringLiteral("select SIGLA, DESCRICAO from DESTINO"),
                                                      1, 1, 3, lookup::pgSingle, QStringLiteral(" SIGLA "));
    // A value must be present exactly when the data row expects a text.
    QCOMPARE(value.has_value(), !expected.isEmpty());
    if (value)
        QCOMPARE(value->toString(), expected);
}

void TestSingleSelection::doubleClickConfirms() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    whenShown(dialog, [&] {
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // grid itself.
        const QRect cell = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(1, 1));
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    // The 2 asks for the second column of the statement, so row 1 returns "China" and not "CN".
    const std::optional<QVariant> value =
        dialog.Open(QStringLiteral("select SIGLA, DESCRICAO from DESTINO"), 2, 1, 3, lookup::pgSingle, {});
    QVERIFY(value);
    QCOMPARE(value->toString(), QStringLiteral("China"));
}

void TestSingleSelection::dropDownKeepsEnterAndEsc() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    bool stayedOpen = false;
    whenShown(dialog, [&] {
        // Esc comes first and must drop the move made by Down; the Enter pass then picks the entry
        // that ends up as "=".
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            dialog.ComboBox2->setFocus();
            QTest::keyClick(dialog.ComboBox2, Qt::Key_F4);
            QVERIFY(dialog.ComboBox2->view()->isVisible());
            QTest::keyClick(dialog.ComboBox2->view(), Qt::Key_Down);
            QTest::keyClick(dialog.ComboBox2->view(), Qt::Key(key));
            QVERIFY(!dialog.ComboBox2->view()->isVisible());
        }
        // Read before the last Esc, which reaches the closed combo box and cancels the dialog. A
        // check failing earlier leaves it false, so the test fails after Open too.
        stayedOpen = dialog.isVisible();
        QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("="));
        QTest::keyClick(dialog.ComboBox2, Qt::Key_Escape);
    });
    QVERIFY(!dialog.Open(RowIdSql, 1, 2, 3, lookup::pgWordSearch, {}));
    QVERIFY(stayedOpen);
}

void TestSingleSelection::openErrorReachesCaller() {
    TF_PesquisaGlobal7 dialog(&m_db->connection());
    // No steps are queued: the statement names a column that does not exist, and the error must
    // come out of Open before the dialog waits for input.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dialog.Open(QStringLiteral("select NADA from DESTINO"), 1, 1, 3,
                                                        lookup::pgWordSearch, {}));
    QVERIFY(!dialog.cdsMain.isActive());
}

QTEST_MAIN(TestSingleSelection)
#include "tst_TF_PesquisaGlobal7.moc"
