/*
 * Gives a test its own SQLite file and fills it with rows. The constructor copies a per-process
 * template, opens the copy through m_admin, then opens m_connection on the same file as the
 * default user and sets up the session. The row builders send their SQL through exec() on
 * m_connection, while demo() and changes of company grants go through m_admin. Keys come from
 * counters kept in memory, not from the tables. Builders that look up earlier rows, such as
 * animal() and half(), need the lot or animal to exist first.
 */
#include "support/Fixture.h"

#include "hostdb/SqliteBackend.h"
#include "platform/core/Error.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace r10::test {

namespace {

// The process id keeps test programs running side by side apart, and the counter keeps files
// within one process apart. The counter is shared by all kinds: in a single-threaded run the first
// fixture takes 0, the template made on its behalf takes 1, and the second fixture takes 2.
QString uniquePath(const QString& kind) {
    static std::atomic<int> counter{0};
    return scratchPath(QStringLiteral("%1-%2-%3.db")
                           .arg(kind)
                           .arg(QCoreApplication::applicationPid())
                           .arg(counter.fetch_add(1)));
}

// Creating the schema and hashing passwords is most of a fixture's cost: done once per process,
// then every fixture starts from a copy.
QString templatePath() {
    // A function-local static is built on the first call, once even if several threads arrive
    // together, and destroyed at normal process exit. The template file therefore stays available
    // to every fixture created in between.
    static const struct Template {
        TestDatabase database{uniquePath(QStringLiteral("fixture-template"))};
        ~Template() { QFile::remove(database.path()); }
    } once;
    return once.database.path();
}

hostdb::HostDatabase copyOfTemplate(const QString& path) {
    // QFile::copy does not overwrite: it returns false when the target exists, so a leftover file
    // of the same name ends in this error instead of being reused with old rows.
    if (!QFile::copy(templatePath(), path))
        throw Error(QStringLiteral("Não foi possível copiar o banco de teste para %1").arg(path));
    // Opens the copy and not the template, so that whatever a test writes cannot reach the
    // fixtures made later.
    return hostdb::HostDatabase::open(path);
}

// This counter is separate from the one in uniquePath(), so the number in a connection name need
// not match the number in the file name. The name has to be unique only inside the process, hence
// no process id.
QString connectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("fixture-%1").arg(counter.fetch_add(1));
}

} // namespace

// Members are initialised in the order the class declares them. m_path must stay declared before
// m_admin, because copyOfTemplate() needs the finished path to create the file that m_admin opens.
Fixture::Fixture(qint64 sessionCompany)
    : m_path(uniquePath(QStringLiteral("fixture")))
    , m_admin(copyOfTemplate(m_path))
    , m_connection(connectionName())
    , m_grantedCompanies(TestDatabase::DefaultUser.companies) {
    hostdb::registerSqliteBackend();
    // This is the file m_admin already holds open, so rows written through either one land in the
    // same database.
    m_connection.setParam(db::ConnectionParams::Database(), QStringLiteral("sqlite:") + m_path);
    m_connection.setParam(db::ConnectionParams::UserName(), TestDatabase::DefaultUser.name);
    m_connection.setParam(db::ConnectionParams::Password(), TestDatabase::DefaultUser.password);
    m_connection.open();
    // A test database need not survive a power cut: skipping the disk syncs keeps tests fast.
    exec(QStringLiteral("PRAGMA synchronous = OFF"), {});
    exec(QStringLiteral("SELECT ENABLE_ROLE(:ROLE, :SENHA)"),
         {{QStringLiteral("ROLE"), hostdb::HostDatabase::DefaultRole},
          {QStringLiteral("SENHA"), TestDatabase::DefaultUser.rolePassword}});
    exec(QStringLiteral("SELECT SET_NLS_PARAMETERS()"), {});
    // Sets the session's company without inserting an EMPRESA row. A test that needs the row calls
    // company() afterwards with the same code.
    setEmpresa(sessionCompany);
}

Fixture::~Fixture() {
    m_connection.close();
    QFile::remove(m_path);
}

// Tries a real write from a second connection and reports whether it went through. The transaction
// takes the write lock, sets each company name to itself so that no data changes, and commits.
// Failure to open the file also gives false.
bool Fixture::anotherProgramCanWrite() const {
    const QString name = QStringLiteral("outro-programa");
    bool written = false;
    {
        // The handle and its query live in this inner block because Qt expects both to be gone
        // before removeDatabase() is called; otherwise it warns that the connection is still in
        // use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(m_path);
        // With a timeout of zero a locked file fails at once. Otherwise SQLite would retry for a
        // while, and the answer would be slow or reflect a later moment.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (other.open()) {
            QSqlQuery write(other);
            written = write.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                      write.exec(QStringLiteral("UPDATE EMPRESA SET NOME = NOME")) &&
                      write.exec(QStringLiteral("COMMIT"));
            // A commit refused because of a reader leaves the transaction open and its write lock
            // held, so it has to be undone here. If BEGIN itself failed there is nothing to undo,
            // and the result of this statement is ignored.
            if (!written)
                write.exec(QStringLiteral("ROLLBACK"));
        }
    }
    // Frees the fixed name, so the next call can register it again.
    QSqlDatabase::removeDatabase(name);
    return written;
}

void Fixture::setEmpresa(qint64 company) {
    exec(QStringLiteral("SELECT SET_EMPRESA(:EMPRESA)"), {{QStringLiteral("EMPRESA"), company}});
}

void Fixture::demo(const hostdb::DemoOptions& options) {
    // The generator writes through m_admin and does not advance m_lastIds. After it, nextId()
    // still starts at 1 for a table no builder has used, so a builder can be handed a key that a
    // demo row already has.
    hostdb::DemoDataGenerator(options).fill(m_admin);
}

qint64 Fixture::nextId(const QString& table) {
    // A table's first use creates its entry with 0, so the first key is 1 and 0 is never handed
    // out; animal() relies on that. The table itself is not read, so rows inserted by a test's own
    // SQL are not taken into account.
    return ++m_lastIds[table];
}

// Map keys are the placeholder names without the colon. One entry serves every use of its
// placeholder in the statement, as with :ID in opening(), which appears three times.
void Fixture::exec(const QString& sql, const std::map<QString, QVariant>& values) {
    db::Query query(m_connection, sql);
    for (const auto& [name, value] : values)
        query.bind(name, value);
    query.execute();
}

QVariant Fixture::scalar(const QString& sql, const std::map<QString, QVariant>& values) {
    db::Query query(m_connection, sql);
    for (const auto& [name, value] : values)
        query.bind(name, value);
    query.execute();
    // Takes the first column of the first row. No row gives an invalid QVariant, and further rows
    // are ignored.
    return query.next() ? query.value(0) : QVariant();
}

qint64 Fixture::company(qint64 codigo, bool granted) {
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) "
                        "VALUES (:CODIGO, :NOME, '1234', 'Cuiabá', 'MT')"),
         {{QStringLiteral("CODIGO"), codigo},
          {QStringLiteral("NOME"), QStringLiteral("Empresa %1").arg(codigo)}});
    // Passes 0 for the band setting and leaves the rest to the defaults. The delete inside finds
    // nothing when the company is new.
    parameters(codigo, 0);
    // m_grantedCompanies mirrors the list last given to the user, and addUser() receives the whole
    // list, not the change. Starting from 1 and 2, company(3) sends 1, 2, 3, and company(2, false)
    // after that sends 1, 3. When the list already agrees with granted, the user is left alone.
    if (granted != m_grantedCompanies.contains(codigo)) {
        if (granted)
            m_grantedCompanies << codigo;
        else
            m_grantedCompanies.removeAll(codigo);
        m_admin.addUser(TestDatabase::DefaultUser.name, TestDatabase::DefaultUser.password,
                        m_grantedCompanies);
    }
    return codigo;
}

void Fixture::parameters(qint64 company, int utilizaDesclassificacaoBanda, int dataEmissaoRelatorio,
                         const QVariant& observacaoChecagemPh) {
    // Deleting first leaves one row per company however often this is called. The new row does not
    // inherit from the old one: an argument left out returns to its default, 0 for the emission
    // date and null for the note.
    removeParameters(company);
    exec(QStringLiteral(
             "INSERT INTO PARAMETROS (CODIGO_EMPRESA, UTILIZA_DESCLASSIFICACAO_BANDA, "
             "OBSERVACAO_CHECAGEM_PH, DATA_EMISSAO_RELATORIO) VALUES (:EMPRESA, :BANDA, :OBS, :EMISSAO)"),
         {{QStringLiteral("EMPRESA"), company},
          {QStringLiteral("BANDA"), utilizaDesclassificacaoBanda},
          {QStringLiteral("OBS"), observacaoChecagemPh},
          {QStringLiteral("EMISSAO"), dataEmissaoRelatorio}});
}

void Fixture::removeParameters(qint64 company) {
    exec(QStringLiteral("DELETE FROM PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"),
         {{QStringLiteral("EMPRESA"), company}});
}

void Fixture::companySite(qint64 company, const QVariant& sif, const QVariant& cidade, const QVariant& uf) {
    // All three columns are written on each call, so to change one of them pass the current values
    // of the other two again.
    exec(QStringLiteral(
             "UPDATE EMPRESA SET SIF = :SIF, CIDADE = :CIDADE, UF = :UF WHERE CODIGO_EMPRESA = :EMPRESA"),
         {{QStringLiteral("SIF"), sif},
          {QStringLiteral("CIDADE"), cidade},
          {QStringLiteral("UF"), uf},
          {QStringLiteral("EMPRESA"), company}});
}

qint64 Fixture::line(qint64 company, const QString& descricao, const QVariant& sif,
                     const QVariant& localProducao, int ativa, const QString& tipoProcesso) {
    const qint64 id = nextId(QStringLiteral("LINHA_PRODUCAO"));
    exec(QStringLiteral(
             "INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, "
             "TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (:ID, :EMPRESA, :DESCRICAO, :ATIVA, :TIPO, "
             ":SIF, :LOCAL)"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("EMPRESA"), company},
          {QStringLiteral("DESCRICAO"), descricao},
          {QStringLiteral("ATIVA"), ativa},
          {QStringLiteral("TIPO"), tipoProcesso},
          {QStringLiteral("SIF"), sif},
          {QStringLiteral("LOCAL"), localProducao}});
    return id;
}

// Returns the generated ID_ENTIDADE, not codigo: the first employee(77, ...) returns 1. That id is
// what the employee argument of opening() stores.
qint64 Fixture::employee(qint64 codigo, const QString& nome) {
    const qint64 id = nextId(QStringLiteral("ENTIDADE"));
    exec(QStringLiteral(
             "INSERT INTO ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (:ID, :CODIGO, :NOME)"),
         {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}});
    return id;
}

// An invalid QVariant for numero means "use the code": chamber(5, ...) stores number 5. A typed
// null counts as valid in Qt and is passed on as it is. The returned id, not the code, is what
// opening() and chamberAddress() take.
qint64 Fixture::chamber(qint64 codigo, const QString& descricao, const QVariant& numero, int ativo,
                        const QString& tipoCamara) {
    const qint64 id = nextId(QStringLiteral("CAMARA"));
    exec(QStringLiteral(
             "INSERT INTO CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, ATIVO, TIPO_CAMARA) "
             "VALUES (:ID, :CODIGO, :NUMERO, :DESCRICAO, :ATIVO, :TIPO)"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("CODIGO"), codigo},
          {QStringLiteral("NUMERO"), numero.isValid() ? numero : QVariant(codigo)},
          {QStringLiteral("DESCRICAO"), descricao},
          {QStringLiteral("ATIVO"), ativo},
          {QStringLiteral("TIPO"), tipoCamara}});
    return id;
}

void Fixture::chamberAddress(qint64 company, qint64 chamber) {
    // One warehouse per company, made with its first address.
    exec(QStringLiteral("INSERT OR IGNORE INTO ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) "
                        "VALUES (:EMPRESA, :EMPRESA)"),
         {{QStringLiteral("EMPRESA"), company}});
    // The warehouse code is the company's own code, so it is known here without a lookup. Company
    // 3 with two chambers ends up with one warehouse, 3, and two address rows.
    exec(QStringLiteral(
             "INSERT INTO ENDERECO_ALMOXARIFADO (CODIGO_ALMOXARIFADO, ID_CAMARA) VALUES (:EMPRESA, :CAMARA)"),
         {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CAMARA"), chamber}});
}

qint64 Fixture::qualification(const QString& sigla, const QString& tipoDestino) {
    const qint64 id = nextId(QStringLiteral("DESTINO_ABATE"));
    // :ID fills both the key and PRIORIDADE, so the third qualification created has id 3 and
    // priority 3.
    exec(QStringLiteral(
             "INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, CLASSIFICACAO_RASTREABILIDADE, "
             "MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, LIMITE_PH_MATURADO, TIPO_DESTINO, ATIVO, PRIORIDADE) "
             "VALUES (:ID, :SIGLA, :DESCRICAO, 'R', 5.5, 5.8, 5.5, 6.0, :TIPO, 1, :ID)"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("TIPO"), tipoDestino},
          {QStringLiteral("SIGLA"), sigla},
          {QStringLiteral("DESCRICAO"), QStringLiteral("Habilitação %1").arg(sigla)}});
    return id;
}

void Fixture::qualificationLimits(qint64 qualification, const QVariant& minimo, const QVariant& limite,
                                  const QVariant& minimoMaturado, const QVariant& limiteMaturado) {
    // Writes all four limits. To change only the matured range of a new qualification, pass 5.5
    // and 5.8 again for the plain one.
    exec(QStringLiteral("UPDATE DESTINO_ABATE SET MINIMO_PH = :MINIMO, LIMITE_PH = :LIMITE, "
                        "MINIMO_PH_MATURADO = :MINIMO_MAT, LIMITE_PH_MATURADO = :LIMITE_MAT WHERE "
                        "ID_DESTINO_ABATE = :ID"),
         {{QStringLiteral("MINIMO"), minimo},
          {QStringLiteral("LIMITE"), limite},
          {QStringLiteral("MINIMO_MAT"), minimoMaturado},
          {QStringLiteral("LIMITE_MAT"), limiteMaturado},
          {QStringLiteral("ID"), qualification}});
}

void Fixture::qualificationClass(qint64 qualification, const QVariant& classificacao) {
    exec(QStringLiteral(
             "UPDATE DESTINO_ABATE SET CLASSIFICACAO_RASTREABILIDADE = :CLASSE WHERE ID_DESTINO_ABATE = :ID"),
         {{QStringLiteral("CLASSE"), classificacao}, {QStringLiteral("ID"), qualification}});
}

qint64 Fixture::typification(int graxaria, const QVariant& motivoDesclassificacao) {
    // The description is numbered from this id. animal() draws from the same counter when it makes
    // its plain typification, so the number a test gets depends on whether an animal was created
    // before.
    const qint64 id = nextId(QStringLiteral("TIPIFICACAO_GADO"));
    exec(QStringLiteral("INSERT INTO TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA, "
                        "MOTIVO_DESCLASSIFICACAO) "
                        "VALUES (:ID, :DESCRICAO, :GRAXARIA, :MOTIVO)"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("DESCRICAO"), QStringLiteral("Tipificação %1").arg(id)},
          {QStringLiteral("GRAXARIA"), graxaria},
          {QStringLiteral("MOTIVO"), motivoDesclassificacao}});
    return id;
}

void Fixture::reason(qint64 codigo, const QString& descricao) {
    exec(QStringLiteral(
             "INSERT INTO MOTIVO_DESCLASSIFICACAO (CODIGO, DESCRICAO) VALUES (:CODIGO, :DESCRICAO)"),
         {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
}

qint64 Fixture::lot(qint64 company, qint64 sequencia, qint64 qualification, const QDate& data) {
    // The lot row has no company column in this insert; its company is reached through the order.
    // The order is therefore inserted first, and animal() follows the same link back to find the
    // company.
    const qint64 order = nextId(QStringLiteral("ORDEM_COMPRA_GADO"));
    exec(QStringLiteral(
             "INSERT INTO ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (:ID, :EMPRESA)"),
         {{QStringLiteral("ID"), order}, {QStringLiteral("EMPRESA"), company}});
    const qint64 id = nextId(QStringLiteral("LOTE_ABATE"));
    exec(
        QStringLiteral(
            "INSERT INTO LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, ID_DESTINO_ABATE, DATA, ID_ORDEM_COMPRA_GADO, "
            "NOME_PECUARISTA, PROPRIEDADE_RURAL) VALUES (:ID, :SEQUENCIA, :DESTINO, :DATA, :ORDEM, "
            ":PECUARISTA, :PROPRIEDADE)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("SEQUENCIA"), sequencia},
         {QStringLiteral("DESTINO"), qualification},
         {QStringLiteral("DATA"), data},
         {QStringLiteral("ORDEM"), order},
         {QStringLiteral("PECUARISTA"), QStringLiteral("Pecuarista %1").arg(sequencia)},
         {QStringLiteral("PROPRIEDADE"), QStringLiteral("Fazenda %1").arg(sequencia)}});
    return id;
}

qint64 Fixture::animal(qint64 lot, qint64 sequenciaAbate, const QVariant& resultado,
                       const QVariant& procedenciaPh, const QVariant& procedenciaPhB) {
    // One plain typification is shared by the fixture's animals and made when the first one needs
    // it. Zero can mean "not made yet" because nextId() starts at 1.
    if (m_plainTypification == 0)
        m_plainTypification = typification();
    const qint64 id = nextId(QStringLiteral("REGISTRO_ABATE"));
    // Selecting from the lot and its order copies the company, so an animal cannot disagree with
    // its lot. The lot argument must be an id returned by lot(), since the row inserted comes from
    // the matching lot. The ear tag is computed in SQL: sequence 42 gives 900042.
    exec(QStringLiteral(
             "INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, ID_LOTE_ABATE, SEQUENCIA_ABATE, "
             "NUMERO_BRINCO, RESULTADO_CLASSIFICACAO, PROCEDENCIA_PH, PROCEDENCIA_PH_B, ID_TIPIFICACAO) "
             "SELECT :ID, O.CODIGO_EMPRESA, L.ID_LOTE_ABATE, :SEQUENCIA, 900000 + :SEQUENCIA, :RESULTADO, "
             ":PH, :PH_B, :TIPIFICACAO FROM LOTE_ABATE L "
             "JOIN ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
             "WHERE L.ID_LOTE_ABATE = :LOTE"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("SEQUENCIA"), sequenciaAbate},
          {QStringLiteral("RESULTADO"), resultado},
          {QStringLiteral("PH"), procedenciaPh},
          {QStringLiteral("PH_B"), procedenciaPhB},
          {QStringLiteral("TIPIFICACAO"), m_plainTypification},
          {QStringLiteral("LOTE"), lot}});
    return id;
}

void Fixture::animalDay(qint64 animal, qint64 numeroDia) {
    // Each call makes a new DIA row, even for a day number used before, so two animals given the
    // same number do not share a row. The row is inserted before the registration is pointed at
    // it.
    const qint64 day = nextId(QStringLiteral("DIA"));
    exec(QStringLiteral("INSERT INTO DIA (ID_DIA, NUMERO_DIA) VALUES (:ID, :NUMERO)"),
         {{QStringLiteral("ID"), day}, {QStringLiteral("NUMERO"), numeroDia}});
    exec(QStringLiteral("UPDATE REGISTRO_ABATE SET ID_DIA = :DIA WHERE ID_REGISTRO_ABATE = :ID"),
         {{QStringLiteral("DIA"), day}, {QStringLiteral("ID"), animal}});
}

// Replaces the shared plain typification for this animal alone; the others keep theirs. The
// parameter hides the method of the same name inside this body.
void Fixture::animalTypification(qint64 animal, qint64 typification) {
    exec(QStringLiteral(
             "UPDATE REGISTRO_ABATE SET ID_TIPIFICACAO = :TIPIFICACAO WHERE ID_REGISTRO_ABATE = :ID"),
         {{QStringLiteral("TIPIFICACAO"), typification}, {QStringLiteral("ID"), animal}});
}

// The half is a letter here and in anomaly(), whereas half() takes the number 1 or 2. Each call
// adds one qualification, so several calls build up the list for a half.
void Fixture::conformsTo(qint64 animal, const QString& half, qint64 qualification) {
    exec(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
                        "VALUES (:ID, :BANDA, :DESTINO)"),
         {{QStringLiteral("ID"), animal},
          {QStringLiteral("BANDA"), half},
          {QStringLiteral("DESTINO"), qualification}});
}

void Fixture::anomaly(qint64 animal, const QString& half, qint64 codigo, const QString& pontoControle) {
    exec(QStringLiteral("INSERT INTO HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO) "
                        "VALUES (:ID, :PONTO, :BANDA, :CODIGO)"),
         {{QStringLiteral("ID"), animal},
          {QStringLiteral("PONTO"), pontoControle},
          {QStringLiteral("BANDA"), half},
          {QStringLiteral("CODIGO"), codigo}});
}

qint64 Fixture::opening(qint64 chamber, qint64 line, const QDate& dataAbate, const QVariant& maturacao,
                        const QVariant& employee) {
    const qint64 id = nextId(QStringLiteral("HISTORICO_ABERTURA_CAMARA"));
    const QDateTime fechamento(dataAbate, QTime(20, 0));
    // 12 * 3600 + 30 * 60 is 45000 seconds: a chamber closed on the 10th at 20:00 opens on the
    // 11th at 08:30.
    const QDateTime abertura = fechamento.addSecs(12 * 3600 + 30 * 60);
    // Several placeholders serve more than one column: :ID is the key and both sequence numbers,
    // while the closing and opening times are also the start and end of collection.
    exec(QStringLiteral(
             "INSERT INTO HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_LINHA_PRODUCAO, "
             "ID_CAMARA, ID_ENTIDADE_FUNCIONARIO, DATA_ABATE, DATA_FECHAMENTO_CAMARA, DATA_ABERTURA_CAMARA, "
             "SEQUENCIA_FECHAMENTO, SEQUENCIA_ABERTURA, MATURACAO, DATA_INICIO_COLETA, DATA_FIM_COLETA, "
             "LIBERADA) VALUES (:ID, :LINHA, :CAMARA, :FUNCIONARIO, :DATA, :FECHAMENTO, :ABERTURA, :ID, :ID, "
             ":MATURACAO, :FECHAMENTO, :ABERTURA, 1)"),
         {{QStringLiteral("ID"), id},
          {QStringLiteral("LINHA"), line},
          {QStringLiteral("CAMARA"), chamber},
          {QStringLiteral("FUNCIONARIO"), employee},
          {QStringLiteral("DATA"), dataAbate},
          {QStringLiteral("FECHAMENTO"), fechamento},
          {QStringLiteral("ABERTURA"), abertura},
          {QStringLiteral("MATURACAO"), maturacao}});
    return id;
}

void Fixture::openingTimes(qint64 opening, const QVariant& fechamento, const QVariant& abertura) {
    // The collection start and end are not touched, so they keep the times that opening() gave
    // them even when the chamber's own times change or become NULL.
    exec(QStringLiteral("UPDATE HISTORICO_ABERTURA_CAMARA SET DATA_FECHAMENTO_CAMARA = :FECHAMENTO, "
                        "DATA_ABERTURA_CAMARA = :ABERTURA WHERE ID_HISTORICO_ABERTURA_CAMARA = :ID"),
         {{QStringLiteral("FECHAMENTO"), fechamento},
          {QStringLiteral("ABERTURA"), abertura},
          {QStringLiteral("ID"), opening}});
}

void Fixture::half(qint64 opening, qint64 animal, int banda, const QVariant& valorPh,
                   const QVariant& resultado, const QVariant& destino) {
    // A valid destino wins. Otherwise half 1 takes the animal's pH qualification, then the lot's;
    // any other banda tries the B qualification first, then those two. With lot 1, no pH
    // qualification and B set to 4, half 1 gets 1 and half 2 gets 4. With pH qualification 3 and
    // no B, both get 3.
    const QVariant qualification =
        destino.isValid()
            ? destino
            : scalar(QStringLiteral(
                         "SELECT CASE WHEN :BANDA = 1 THEN COALESCE(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE) "
                         "ELSE COALESCE(R.PROCEDENCIA_PH_B, R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE) END "
                         "FROM REGISTRO_ABATE R JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE "
                         "WHERE R.ID_REGISTRO_ABATE = :ID"),
                     {{QStringLiteral("BANDA"), banda}, {QStringLiteral("ID"), animal}});
    // The qualification found above is stored as a value in the item row, so a later change to the
    // animal or the lot does not alter halves already inserted.
    exec(QStringLiteral(
             "INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, "
             "BANDA, VALOR_PH, RESULTADO_CLASSIFICACAO, ID_DESTINO_ABATE) "
             "VALUES (:ABERTURA, :REGISTRO, :BANDA, :PH, :RESULTADO, :DESTINO)"),
         {{QStringLiteral("ABERTURA"), opening},
          {QStringLiteral("REGISTRO"), animal},
          {QStringLiteral("BANDA"), banda},
          {QStringLiteral("PH"), valorPh},
          {QStringLiteral("RESULTADO"), resultado},
          {QStringLiteral("DESTINO"), qualification}});
}

} // namespace r10::test
