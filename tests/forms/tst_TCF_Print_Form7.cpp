/*
 * Checks what report windows inherit from their base classes: how Enter moves the focus, how the
 * commands are run and guarded, and how field flags are set on a data set. ReportWindow stands for
 * a concrete screen; its handler calls the base one, records the run and then calls a hook through
 * which a test can click again, throw or look at the state in mid-command. The Enter and flag
 * tests use TCF_Global_Form7 directly. Tests that expect or rule out a message create
 * ScriptedMessages before the click.
 */
#include "forms/TCF_Print_Form7.h"
#include "platform/core/Error.h"
#include "platform/ui/ScriptedMessages.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace r10;
using namespace r10::forms;

namespace {

// A report window as a concrete screen writes it: its own preview handler, optionally bound to
// Imprime too, and a field whose leave handler must run before the command.
class ReportWindow : public TCF_Print_Form7 {
public:
    // With bindPrintToPreview set, Imprime runs the same handler and passes its own sender on;
    // otherwise Imprime is left without a handler.
    explicit ReportWindow(bool bindPrintToPreview = false) {
        field = new QLineEdit(body());
        field->setObjectName(QStringLiteral("edtCampo"));
        auto* layout = new QVBoxLayout(body());
        layout->addWidget(field);
        if (bindPrintToPreview)
            B_Imprime->setOnClick([this](QObject* sender) { B_VisualizaClick(sender); });
    }

    // The run is counted and the focus noted before the hook is called, so a run whose hook throws
    // still counts and the hook cannot disturb what was recorded.
    void B_VisualizaClick(QObject* sender) override {
        TCF_Print_Form7::B_VisualizaClick(sender);
        ++runs;
        lastSender = sender;
        focusDuringRun = focusWidget();
        if (during)
            during();
    }

    QLineEdit* field;
    int runs = 0;
    QObject* lastSender = nullptr;
    // Null means that no control had the focus during the run, but it is also the value before any
    // run, so check runs along with it.
    QWidget* focusDuringRun = nullptr;
    // Called at the end of each run while the command is still in progress; an empty function is
    // skipped.
    std::function<void()> during;
};

// A failed QVERIFY returns only from this helper. The test is marked as failed, but the caller
// carries on.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// All three fields start out required and with the update and where flags, so the flag tests can
// tell a changed field from an untouched one.
db::ClientDataSet threeFields() {
    db::ClientDataSet data(QStringLiteral("cds_Teste"));
    for (const char* name : {"ID", "NOME", "VALOR"})
        data.addField(db::FieldDef{QString::fromLatin1(name), db::FieldType::String, 0,
                                   db::ProviderFlags(db::pfInUpdate) | db::pfInWhere, true});
    return data;
}

} // namespace

class TestPrintForm : public QObject {
    Q_OBJECT
private slots:
    void enterMovesLikeTab_data();
    void enterMovesLikeTab();
    void secondCommandWhileRunningIsIgnored();
    void exceptionShowsErrorAndResetsGuard();
    void printWithoutHandlerDoesNothing();
    void sharedHandlerTellsCommandsBySender();
    void focusLeavesFieldBeforeCommand();
    void popupMenuShortcutsNeedAssignment();
    void setFlagFieldStopsAtUnknownName();
    void setFlagKeyMarksKeys();
};

// A column of -1 means that the grid plays no part in the row. The memo starts as one line, so an
// added line break shows as a second one.
void TestPrintForm::enterMovesLikeTab_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("expectedFocus");
    QTest::addColumn<int>("expectedColumn");
    QTest::addColumn<QString>("expectedMemo");

    const int none = Qt::NoModifier;
    const QString memo = QStringLiteral("linha");
    const QString twoLines = QStringLiteral("linha\n");
    QTest::newRow("edit box to next control") << "edtPrimeiro" << none << -1 << "memTexto" << -1 << memo;
    QTest::newRow("multi-line box adds no line") << "memTexto" << none << -1 << "edtSegundo" << -1 << memo;
    QTest::newRow("keypad Enter moves too")
        << "memTexto" << int(Qt::KeypadModifier) << -1 << "edtSegundo" << -1 << memo;
    QTest::newRow("Ctrl+Enter starts a new line")
        << "memTexto" << int(Qt::ControlModifier) << -1 << "memTexto" << -1 << twoLines;
    QTest::newRow("Shift+Enter starts a new line")
        << "memTexto" << int(Qt::ShiftModifier) << -1 << "memTexto" << -1 << twoLines;
    QTest::newRow("Ctrl+Enter in an edit box stays")
        << "edtPrimeiro" << int(Qt::ControlModifier) << -1 << "edtPrimeiro" << -1 << memo;
    QTest::newRow("grid moves to next column") << "grdDados" << none << 1 << "grdDados" << 2 << memo;
    QTest::newRow("grid last column to first") << "grdDados" << none << 2 << "grdDados" << 0 << memo;
}

// Focus moves in the order in which the controls are created: edtPrimeiro, memTexto, edtSegundo,
// grdDados. Each row starts at one of them, presses Enter once and checks where the focus, the
// grid column and the memo text end up.
void TestPrintForm::enterMovesLikeTab() {
    QFETCH(QString, start);
    QFETCH(int, modifiers);
    QFETCH(int, startColumn);
    QFETCH(QString, expectedFocus);
    QFETCH(int, expectedColumn);
    QFETCH(QString, expectedMemo);

    TCF_Global_Form7 window;
    auto* layout = new QVBoxLayout(window.body());
    auto* first = new QLineEdit(QStringLiteral("abc"), window.body());
    first->setObjectName(QStringLiteral("edtPrimeiro"));
    auto* memo = new QPlainTextEdit(QStringLiteral("linha"), window.body());
    memo->setObjectName(QStringLiteral("memTexto"));
    auto* second = new QLineEdit(window.body());
    second->setObjectName(QStringLiteral("edtSegundo"));
    auto* grid = new QTableView(window.body());
    grid->setObjectName(QStringLiteral("grdDados"));
    // The view does not own its model, so the model is a local of the test. Its three columns make
    // column 2 the last one.
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(second), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    showActive(window);

    auto* startWidget = window.findChild<QWidget*>(start);
    startWidget->setFocus();
    QCOMPARE(QApplication::focusWidget(), startWidget);
    // Row 1 is the last row. Enter in column 2 goes to column 0 of that same row, so the wrap
    // changes the column only.
    if (startColumn >= 0)
        grid->setCurrentIndex(model.index(1, startColumn));
    QSignalSpy activated(grid, &QAbstractItemView::activated);

    // The cursor of a new text box is at the start, where a line break would give an empty first
    // line instead of the expected one at the end.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(startWidget, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(QApplication::focusWidget()->objectName(), expectedFocus);
    QCOMPARE(first->text(), QStringLiteral("abc"));
    QCOMPARE(memo->toPlainText(), expectedMemo);
    if (expectedColumn >= 0) {
        QCOMPARE(grid->currentIndex().column(), expectedColumn);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(activated.count(), 1); // the grid gets Enter as well
    }
}

// The hook clicks again while the first run is still on the stack. If the preview click got
// through, it would raise runs and call the hook again; instead it is dropped without a message.
// Once the first run has returned, a click works again and runs becomes 2.
void TestPrintForm::secondCommandWhileRunningIsIgnored() {
    ui::ScriptedMessages messages;
    ReportWindow window;
    showActive(window);
    window.during = [&] {
        // Clicks that reach the window while the report runs (nested message processing).
        QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
        QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
    };
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QCOMPARE(window.runs, 1);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(window.lastSender, window.B_Visualiza);

    window.during = nullptr;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QCOMPARE(window.runs, 2);
}

// The exception leaves the handler and the window shows it as an error message. The failed run had
// already been counted, so the following good run brings runs to 2 while the message count stays
// at 1.
void TestPrintForm::exceptionShowsErrorAndResetsGuard() {
    ui::ScriptedMessages messages;
    ReportWindow window;
    showActive(window);
    window.during = [] { throw UserError(QStringLiteral("Relatório sem dados.")); };
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).kind, ui::MessageKind::Error);
    QCOMPARE(messages.messages().at(0).text, QStringLiteral("Relatório sem dados."));

    window.during = nullptr;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QCOMPARE(window.runs, 2);
    QCOMPARE(messages.count(), 1);
}

// Nothing is bound to Imprime in this window, so the click causes neither a run nor a message.
void TestPrintForm::printWithoutHandlerDoesNothing() {
    ui::ScriptedMessages messages;
    ReportWindow window;
    showActive(window);
    QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
    QCOMPARE(window.runs, 0);
    QCOMPARE(messages.count(), 0);
    // The guard was released: preview still runs.
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QCOMPARE(window.runs, 1);
}

void TestPrintForm::sharedHandlerTellsCommandsBySender() {
    ReportWindow window(true);
    // The window is never shown in this test, so it is polished explicitly, as Qt would do before
    // a first show.
    window.ensurePolished();
    window.B_Imprime->performClick();
    QCOMPARE(window.runs, 1);
    QCOMPARE(window.lastSender, window.B_Imprime);
}

// performClick involves no mouse, so it is the command that takes the focus from the field. The
// field's editingFinished must already have fired when the handler runs, which is why the count is
// checked inside the hook; a check afterwards would not prove the order.
void TestPrintForm::focusLeavesFieldBeforeCommand() {
    ReportWindow window;
    showActive(window);
    window.field->setFocus();
    QTest::keyClicks(window.field, QStringLiteral("12"));
    QSignalSpy left(window.field, &QLineEdit::editingFinished);
    window.during = [&] { QCOMPARE(left.count(), 1); };
    window.B_Visualiza->performClick();
    QCOMPARE(window.runs, 1);
    QCOMPARE(window.focusDuringRun, nullptr);
}

void TestPrintForm::popupMenuShortcutsNeedAssignment() {
    ReportWindow window;
    showActive(window);
    window.field->setFocus();
    QTest::keyClick(window.field, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(window.runs, 0);

    // A derived window that assigns the menu gets its shortcuts; the item clicks the button.
    window.addActions(window.Print_PopupMenu->actions());
    QTest::keyClick(window.field, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(window.runs, 1);
    QCOMPARE(window.lastSender, window.B_Visualiza);
}

// Names are handled in order and nothing is undone on failure. ID, before the unknown name, keeps
// its new flags and is no longer required; VALOR, after it, is untouched.
void TestPrintForm::setFlagFieldStopsAtUnknownName() {
    db::ClientDataSet data = threeFields();
    try {
        TCF_Global_Form7::SetFlagField(
            data, {QStringLiteral("ID"), QStringLiteral("NADA"), QStringLiteral("VALOR")},
            db::ProviderFlags(db::pfHidden));
        // Reached only when no exception was thrown; it ends the test as failed.
        QFAIL("an unknown field must fail");
    } catch (const Error& e) {
        QVERIFY2(e.message().contains(QStringLiteral("Campo 'NADA' não encontrado")),
                 qPrintable(e.message()));
    }
    QCOMPARE(data.fieldByName(QStringLiteral("ID")).providerFlags, db::ProviderFlags(db::pfHidden));
    QCOMPARE(data.fieldByName(QStringLiteral("ID")).required, false);
    QCOMPARE(data.fieldByName(QStringLiteral("VALOR")).providerFlags,
             db::ProviderFlags(db::pfInUpdate) | db::pfInWhere);
    QCOMPARE(data.fieldByName(QStringLiteral("VALOR")).required, true);
}

// Listed fields get the update, where and key flags, while VALOR, not listed, loses the where
// flag. A name without a match, here valor, raises no error, unlike in SetFlagField.
void TestPrintForm::setFlagKeyMarksKeys() {
    db::ClientDataSet data = threeFields();
    // Names compare case-sensitively: "valor" is not the key field VALOR.
    TCF_Global_Form7::SetFlagKey(data,
                                 {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("valor")});
    const db::ProviderFlags key = db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfInKey;
    QCOMPARE(data.fieldByName(QStringLiteral("ID")).providerFlags, key);
    QCOMPARE(data.fieldByName(QStringLiteral("NOME")).providerFlags, key);
    QCOMPARE(data.fieldByName(QStringLiteral("VALOR")).providerFlags, db::ProviderFlags(db::pfInUpdate));

    // An empty list takes the where flag from ID but leaves the key flag set by the call before,
    // so a second call does not clear old keys.
    TCF_Global_Form7::SetFlagKey(data, {});
    QCOMPARE(data.fieldByName(QStringLiteral("ID")).providerFlags,
             db::ProviderFlags(db::pfInUpdate) | db::pfInKey);
}

QTEST_MAIN(TestPrintForm)
#include "tst_TCF_Print_Form7.moc"
