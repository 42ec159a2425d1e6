#pragma once

#include "hostdb/DemoDataGenerator.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>

namespace r10::test {

// A real embedded host database for one test, built row by row.
//
// The constructor makes a new database file in the scratch folder: a copy of one TestDatabase made
// per test process, with the user TestDatabase::DefaultUser. It opens connection() as that user with
// the session steps of the module: ENABLE_ROLE, SET_NLS_PARAMETERS and SET_EMPRESA of the session
// company. The destructor closes the connection and deletes the file.
//
// Builders insert one row each (and the rows it cannot do without) with plain defaults, and return
// the new row's key, so that a test reads as its scenario:
//
//     Fixture f;                                     // session company 1
//     const qint64 co = f.company(1);                // EMPRESA 1 with a PARAMETROS row
//     const qint64 line = f.line(co, QStringLiteral("Linha Bovinos"));
//     const qint64 ue = f.qualification(QStringLiteral("UE"));
//     const qint64 lot = f.lot(co, 12, ue, day);
//     const qint64 ch = f.chamber(5, QStringLiteral("Resfriamento"));
//     const qint64 op = f.opening(ch, line, day);    // closed 20:00, opened 12.5 hours later
//     const qint64 boi = f.animal(lot, 42);          // result "EX", qualifications from the lot
//     f.half(op, boi, 1, 5.8);                       // half A, pH 5.8, result "EX", qualification ue
//     f.half(op, boi, 2, 5.9);
//
// Keys are given by the fixture in creation order (1, 2, ...) per table, except the codes a test
// names (company, chamber code, lot number, slaughter sequence, reason code). Every statement runs on
// connection(), so it counts in Connection::statementsExecuted. Failures throw r10 errors.
class Fixture {
public:
    // Half-carcass letter codes of the registration tables.
    static inline const QString HalfA = QStringLiteral("A");
    static inline const QString HalfB = QStringLiteral("B");

    explicit Fixture(qint64 sessionCompany = 1);
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    db::Connection& connection() { return m_connection; }
    const QString& path() const { return m_path; }
    // Whether another program could write to the database file now: no statement of connection()
    // is still being read (SQLite refuses a writer's commit while a reader is in one).
    bool anotherProgramCanWrite() const;
    // Makes another company the session's current company (SET_EMPRESA).
    void setEmpresa(qint64 company);
    // Fills the empty database with the demo generator's rows (companies 1 and 2, their lines 1
    // and 2, and the slaughter days of the options), as `r10ph db demo` does.
    void demo(const hostdb::DemoOptions& options);

    // Companies -------------------------------------------------------------------------------

    // EMPRESA with SIF "1234", city "Cuiabá", state "MT", and its PARAMETROS row (results kept for
    // the whole carcass, no emission date, no pH note). granted: whether the test user may work
    // with it (grants change only when this differs from the default user's companies).
    qint64 company(qint64 codigo, bool granted = true);
    // Replaces the company's PARAMETROS row.
    void parameters(qint64 company, int utilizaDesclassificacaoBanda, int dataEmissaoRelatorio = 0,
                    const QVariant& observacaoChecagemPh = {});
    // Deletes the company's PARAMETROS row.
    void removeParameters(qint64 company);
    // SIF, city and state of a company (NULL where the QVariant is null).
    void companySite(qint64 company, const QVariant& sif, const QVariant& cidade, const QVariant& uf);

    // An active slaughter line (TIPO_PROCESSO "M") of the company.
    qint64 line(qint64 company, const QString& descricao, const QVariant& sif = QStringLiteral("4321"),
                const QVariant& localProducao = QStringLiteral("Unidade Teste"), int ativa = 1,
                const QString& tipoProcesso = QStringLiteral("M"));
    // An employee (ENTIDADE).
    qint64 employee(qint64 codigo, const QString& nome);

    // Chambers ----------------------------------------------------------------------------------

    // An active cooling chamber (TIPO_CAMARA "C"); its number is its code unless given.
    qint64 chamber(qint64 codigo, const QString& descricao, const QVariant& numero = {}, int ativo = 1,
                   const QString& tipoCamara = QStringLiteral("C"));
    // An address of the chamber in a warehouse of the company (what the chamber lookup requires).
    void chamberAddress(qint64 company, qint64 chamber);

    // Qualifications, typifications, reasons ----------------------------------------------------------

    // An active DESTINO_ABATE (of type "P" unless given) with traceability class "R", description
    // "Habilitação <sigla>", plain pH range 5.5 to 5.8 and matured range 5.5 to 6.0; priority in
    // creation order.
    qint64 qualification(const QString& sigla, const QString& tipoDestino = QStringLiteral("P"));
    // Replaces the four pH limits of a qualification (NULL where the QVariant is null).
    void qualificationLimits(qint64 qualification, const QVariant& minimo, const QVariant& limite,
                             const QVariant& minimoMaturado, const QVariant& limiteMaturado);
    // Replaces the traceability class (NULL keeps it out of the legends).
    void qualificationClass(qint64 qualification, const QVariant& classificacao);
    // A typification; graxaria 1 sends the carcass to rendering with the reason given.
    qint64 typification(int graxaria = 0, const QVariant& motivoDesclassificacao = {});
    // A disqualification reason (MOTIVO_DESCLASSIFICACAO).
    void reason(qint64 codigo, const QString& descricao);

    // Lots and animals --------------------------------------------------------------------------

    // A lot of the company (through a purchase order of its own) with its qualification and
    // slaughter date; rancher "Pecuarista <sequencia>", property "Fazenda <sequencia>".
    qint64 lot(qint64 company, qint64 sequencia, qint64 qualification, const QDate& data);
    // A slaughter registration of the lot's company with a plain (not rendering) typification,
    // no day record and ear tag 900000 + sequenciaAbate. Null pH qualifications fall back to the
    // lot's.
    qint64 animal(qint64 lot, qint64 sequenciaAbate, const QVariant& resultado = QStringLiteral("EX"),
                  const QVariant& procedenciaPh = {}, const QVariant& procedenciaPhB = {});
    // Gives the registration a day record with that day number.
    void animalDay(qint64 animal, qint64 numeroDia);
    // Points the registration at a typification (any id: one without a row is allowed).
    void animalTypification(qint64 animal, qint64 typification);
    // The registration's half (HalfA, HalfB) conforms to the qualification (what CONCATENA_DESTINO
    // lists).
    void conformsTo(qint64 animal, const QString& half, qint64 qualification);
    // An anomaly code recorded for the registration's half at a control point.
    void anomaly(qint64 animal, const QString& half, qint64 codigo,
                 const QString& pontoControle = QStringLiteral("PH"));

    // Chamber openings ------------------------------------------------------------------------

    // A chamber opening of the line on the slaughter date: closed at 20:00 that day, opened 12.5
    // hours later, collected in between.
    qint64 opening(qint64 chamber, qint64 line, const QDate& dataAbate, const QVariant& maturacao = 0,
                   const QVariant& employee = {});
    // Replaces the closing and opening times of a chamber opening (NULL where the QVariant is null).
    void openingTimes(qint64 opening, const QVariant& fechamento, const QVariant& abertura);
    // A half carcass (banda 1 = A, 2 = B) of the registration in the opening; its own qualification
    // column defaults to the registration's pH qualification of that half.
    void half(qint64 opening, qint64 animal, int banda, const QVariant& valorPh,
              const QVariant& resultado = QStringLiteral("EX"), const QVariant& destino = {});

private:
    qint64 nextId(const QString& table);
    // Runs one fixed statement with its named values.
    void exec(const QString& sql, const std::map<QString, QVariant>& values);
    QVariant scalar(const QString& sql, const std::map<QString, QVariant>& values);

    QString m_path;
    hostdb::HostDatabase m_admin;
    db::Connection m_connection;
    QList<qint64> m_grantedCompanies;
    std::map<QString, qint64> m_lastIds;
    qint64 m_plainTypification = 0;
};

} // namespace r10::test
