/*
 * Takes ModuleState through loading, connecting, switching company, failing and leaving, against
 * two scratch databases built once before the first test. The tests meet in process-wide state:
 * the main connection, the format settings, the field maps and the R10_ROLE_PASSWORD variable.
 * That is why each test builds its own local ModuleState and the variable is set again before each
 * one. Calls reach the module directly, where a failure arrives as an exception, or through
 * runExport, where it arrives as a message that ScriptedMessages records. What a call did to the
 * session is mostly read back in SQL over the same main connection.
 */
#include "data/DatabaseRoutines.h"
#include "data/FormatSettings.h"
#include "data/TGlobal_Library.h"
#include "frame/ModuleState.h"
#include "integration/FieldMaps.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedMessages.h"
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTest>

#include <optional>

using r10::frame::ModuleState;
using r10::test::TestDatabase;

namespace {

r10::db::Connection& mainConnection() {
    return r10::data::TGlobal_Library::mainConnection();
}

// Runs on the module's own connection, so it sees that session's state, such as the current
// company. A statement without rows gives an invalid QVariant, which toInt() turns into 0.
QVariant scalar(const QString& statement) {
    r10::db::Query query(mainConnection(), statement);
    query.execute();
    return query.next() ? query.value(0) : QVariant();
}

} // namespace

class TstModuleState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadAndUnload();
    void connectsWithTheHostText();
    void secondCallReconnects();
    void failingConnectionReachesTheCaller_data();
    void failingConnectionReachesTheCaller();
    void setEmpresaSwitchesCompany();
    void libExitEndsTheModule();
    void exportsStopEveryFailure_data();
    void exportsStopEveryFailure();
    void withoutTheRoleNothingRuns();

private:
    // Both are empty until initTestCase() fills them, and are then dereferenced without a check.
    // The _data functions may use them too, because Qt Test calls those after initTestCase().
    std::optional<TestDatabase> m_first;
    std::optional<TestDatabase> m_second;
};

void TstModuleState::initTestCase() {
    m_first = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("module_first.db")));
    m_second = TestDatabase::hostCompanies(r10::test::scratchPath(QStringLiteral("module_second.db")));
}

// Qt Test calls this before each test function and each data row, so a wrong role password set by
// one test does not reach the next.
void TstModuleState::init() {
    qputenv("R10_ROLE_PASSWORD", m_first->user().rolePassword.toUtf8());
}

void TstModuleState::loadAndUnload() {
    // A format other than the module's, so the dd/mm/yyyy check below passes only if building the
    // module sets it.
    r10::data::FormatSettings::setShortDateFormat(QStringLiteral("yyyy-mm-dd"));
    {
        ModuleState module;
        QCOMPARE(r10::integration::MapaEscalaAbate->count(), 36);
        QVERIFY(r10::data::Global_Library);
        // Loading alone does not connect: the connection object is there, but closed until
        // DBSyncXE opens it.
        QVERIFY(!mainConnection().isOpen());
        QVERIFY(module.ownerWindow());
        QVERIFY(!module.ownerWindow()->isVisible());
        QVERIFY(module.F_PesquisaGlobal7());
        QVERIFY(module.F_PesquisaGlobal7Report());
        QVERIFY(!module.F_PesquisaGlobal7Report()->isVisible());
        // Owned by the owner window, so that closing one never counts as closing the host's last window.
        QCOMPARE(module.F_PesquisaGlobal7()->parentWidget(), module.ownerWindow());
        QCOMPARE(module.F_PesquisaGlobal7Report()->parentWidget(), module.ownerWindow());
        QCOMPARE(r10::data::FormatSettings::ShortDateFormat(), QStringLiteral("dd/mm/yyyy"));
        // The temporary is built while module is still alive, and a second instance has to throw.
        // The checks after the block then show that the refused one did not keep the first from
        // releasing the globals.
        QVERIFY_THROWS_EXCEPTION(r10::Error, ModuleState());
    }
    QVERIFY(!r10::data::Global_Library);
    QVERIFY(!r10::integration::MapaEscalaAbate);
    // Counts instances instead of looking at a pointer, so an object left behind after its global
    // was cleared would still show.
    QCOMPARE(r10::integration::TDeDadosParaJSON::liveCount(), 0);
}

void TstModuleState::connectsWithTheHostText() {
    ModuleState module;
    // The pointer belongs to a temporary QByteArray that lives until the end of this statement:
    // long enough for the call, not for a module that kept the pointer.
    module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData());
    QVERIFY(mainConnection().isOpen());
    QCOMPARE(scalar(QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 15);
    QCOMPARE(mainConnection().param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("15"));
    QWidget* owner = module.ownerWindow();
    QVERIFY(owner);
    QVERIFY(!owner->isVisible());

    // Without "DEFAULT COMPANY" the parameter goes and the session gets company 0.
    module.DBSyncXE(m_first->connectionText().constData());
    QVERIFY(!mainConnection().hasParam(QStringLiteral("DEFAULT COMPANY")));
    QCOMPARE(scalar(QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 0);
    // Reconnecting keeps the same owner window. The search windows are its children, and Qt
    // destroys children with their parent.
    QCOMPARE(module.ownerWindow(), owner);
}

void TstModuleState::secondCallReconnects() {
    ModuleState module;
    // Statements a DBSyncXE call runs: the three of the session set-up.
    const auto statementsOf = [&](const QByteArray& text) {
        // A difference of the running counter, so the statements scalar() makes between two calls
        // are not counted.
        const quint64 before = mainConnection().statementsExecuted();
        module.DBSyncXE(text.constData());
        return mainConnection().statementsExecuted() - before;
    };
    QCOMPARE(statementsOf(m_first->connectionText(QStringLiteral("15"))), quint64(3));
    // Another file and another company than the first call: the path and GET_EMPRESA() read below
    // tell a real reconnect from a kept session.
    QCOMPARE(statementsOf(m_second->connectionText(QStringLiteral("20"))), quint64(3));
    // The file as the system names it (on Windows SQLite gives its full native path).
    const QString file =
        scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    // The canonical form resolves links and relative parts, so two spellings of one file compare
    // equal.
    QCOMPARE(QFileInfo(file).canonicalFilePath(), QFileInfo(m_second->path()).canonicalFilePath());
    QCOMPARE(scalar(QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 20);

    // The same text again still reconnects: a new session, without the old session's lists.
    r10::data::AddClausulaIn(4, 1);
    // Three statements again; a call skipped because its text is unchanged would give 0.
    QCOMPARE(statementsOf(m_second->connectionText(QStringLiteral("20"))), quint64(3));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")).toInt(), 0);
}

void TstModuleState::failingConnectionReachesTheCaller_data() {
    QTest::addColumn<QByteArray>("rolePassword");
    QTest::addColumn<QByteArray>("userPassword");
    // The user logs in first and the role is enabled second. A wrong user password therefore
    // leaves no session, while a wrong role password is found on a session that is already open
    // and stays so.
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("wrong role password") << QByteArray("errada") << m_first->user().password.toUtf8() << true;
    QTest::newRow("wrong user password")
        << m_first->user().rolePassword.toUtf8() << QByteArray("errada") << false;
}

void TstModuleState::failingConnectionReachesTheCaller() {
    QFETCH(QByteArray, rolePassword);
    QFETCH(QByteArray, userPassword);
    QFETCH(bool, staysOpen);

    ModuleState module;
    // Set after the module is built: the row fails as expected only if the password is read on
    // connecting, not on loading.
    qputenv("R10_ROLE_PASSWORD", rolePassword);
    QByteArray text = m_first->connectionText(QStringLiteral("15"));
    text.replace("PASSWORD=" + m_first->user().password.toUtf8(), "PASSWORD=" + userPassword);
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, module.DBSyncXE(text.constData()));
    QCOMPARE(mainConnection().isOpen(), staysOpen);
    // Nothing to connect to.
    QVERIFY_THROWS_EXCEPTION(r10::Error, module.DBSyncXE(nullptr));
}

void TstModuleState::setEmpresaSwitchesCompany() {
    ModuleState module;
    QVERIFY_THROWS_EXCEPTION(r10::DatabaseError, module.SetEmpresa(20));
    module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData());
    module.SetEmpresa(20);
    // The connection text gave 15, so 20 can only come from SetEmpresa.
    QCOMPARE(scalar(QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 20);
}

void TstModuleState::libExitEndsTheModule() {
    ModuleState module;
    module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData());
    // Ends the module while the object lives on: the windows and the global library go, and
    // DBSyncXE cannot bring them back. The destructor still runs at the end of the test, on a
    // module already ended.
    module.LibExit();
    QVERIFY(!module.F_PesquisaGlobal7());
    QVERIFY(!module.F_PesquisaGlobal7Report());
    QVERIFY(!r10::data::Global_Library);
    QVERIFY_THROWS_EXCEPTION(r10::Error, module.SetEmpresa(15));
    QVERIFY_THROWS_EXCEPTION(r10::Error,
                             module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData()));
    // The field maps stay until the unload.
    QVERIFY(r10::integration::MapaLadoCarcaca);
}

void TstModuleState::exportsStopEveryFailure_data() {
    QTest::addColumn<QByteArray>("connectionText"); // "-": none, SetEmpresa before any connection
    QTest::addColumn<QString>("message");

    QTest::newRow("SetEmpresa before DBSyncXE")
        << QByteArray("-") << QStringLiteral("A conexão com o banco de dados não está aberta.");
    QTest::newRow("empty text") << QByteArray("") << QStringLiteral("Texto de conexão vazio.");
    // The test puts the first database's path in place of %1. In the row after this one the suffix
    // behind it makes a name that no file has.
    QTest::newRow("wrong user password")
        << QByteArray("SERVER NAME=sqlite:%1\nUSER NAME=R10\nPASSWORD=errada")
        << QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado");
    QTest::newRow("missing file") << QByteArray("SERVER NAME=sqlite:%1.nao-existe\nUSER NAME=R10")
                                  << QStringLiteral("Não foi possível abrir o banco de dados");
}

void TstModuleState::exportsStopEveryFailure() {
    QFETCH(QByteArray, connectionText);
    QFETCH(QString, message);

    ModuleState module;
    r10::ui::ScriptedMessages messages;
    connectionText.replace("%1", m_first->path().toUtf8());
    // The dash marks the row without a text, because an empty text is a case of its own: it
    // reaches DBSyncXE as a pointer to a zero byte, not as null.
    if (connectionText == "-")
        ModuleState::runExport([&] { module.SetEmpresa(15); });
    else
        ModuleState::runExport([&] { module.DBSyncXE(connectionText.constData()); });
    // One failure gives one message, and no exception gets past runExport, which would end the
    // test here.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.messages().at(0).kind, r10::ui::MessageKind::Error);
    QVERIFY2(messages.messages().at(0).text.startsWith(message), qPrintable(messages.messages().at(0).text));

    // The module carries on: a later call with a good text connects.
    ModuleState::runExport(
        [&] { module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData()); });
    QCOMPARE(messages.count(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 15);
}

void TstModuleState::withoutTheRoleNothingRuns() {
    ModuleState module;
    r10::ui::ScriptedMessages messages;
    qputenv("R10_ROLE_PASSWORD", "errada");
    ModuleState::runExport(
        [&] { module.DBSyncXE(m_first->connectionText(QStringLiteral("15")).constData()); });
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.messages().at(0).text.startsWith(QStringLiteral("ORA-01979")));
    // The login went through and only the role was refused, so the session stays open without the
    // role's rights. The report call below runs on it.
    QVERIFY(mainConnection().isOpen());

    // The report window on the half-prepared session: the database refuses its first statement.
    ModuleState::runExport([&] { module.Ex_F_RMapaRegistroPHV6(false); });
    QCOMPARE(messages.count(), 2);
    QVERIFY2(
        messages.messages().at(1).text.startsWith(QStringLiteral("ORA-01031: privilégios insuficientes")),
        qPrintable(messages.messages().at(1).text));
    // The window exists although its first statement was refused; its list of lines just stays
    // empty.
    QCOMPARE(module.F_RMapaRegistroPHV6()->DBLookupComboBoxLinha->count(), 0);
}

// Creates a QApplication, which the module's widgets need.
QTEST_MAIN(TstModuleState)
#include "tst_ModuleState.moc"
