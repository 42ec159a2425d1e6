/*
 * Implements the server's built-in and stored routines as SQL functions and registers them on one
 * SQLite connection. A call arrives through guarded, which runs the body and turns an exception
 * into the statement's error; the body reads its arguments, takes what it needs from the shared
 * SessionState and sets one result. Lookups run on statements cached in that state, so each body
 * resets its statement before leaving it for the next call. Results that depend on the session or
 * on tables belong to functions registered as not deterministic. The state lives as long as SQLite
 * holds a registered function, and its statements are finalized when the connection starts
 * closing.
 */
#include "hostdb/SessionFunctions.h"

#include "hostdb/OracleNumberFormat.h"
#include "hostdb/PasswordHash.h"
#include "hostdb/SessionState.h"
#include "hostdb/SqliteStatement.h"
#include "platform/core/Error.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace r10::hostdb {

namespace {

using Context = sqlite3_context;
using Value = sqlite3_value;
using CachedStatement = SessionState::CachedStatement;

// The user data is a shared_ptr on the heap, one per registered function, hence the two
// dereferences.
SessionState& stateOf(Context* ctx) {
    return **static_cast<std::shared_ptr<SessionState>*>(sqlite3_user_data(ctx));
}

bool isNull(Value* value) {
    return sqlite3_value_type(value) == SQLITE_NULL;
}

bool isNumeric(Value* value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// The text of a value without changing its stored type (sqlite3_value_text would convert it).
QString textOf(Value* value) {
    // NULL falls to the default branch and gives an empty text, so a caller that must tell the two
    // apart tests isNull first.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return OracleNumberFormat::plain(sqlite3_value_double(value), QLatin1Char('.'));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

// A number from a numeric value or from text holding one (the server converts implicitly).
QVariant numberOf(Value* value) {
    // NULL gives an invalid QVariant, which callers test with isValid. Text is tried as a whole
    // number first, so that long identifiers stay exact: ' 12 ' gives the integer 12, '1.5' a
    // double, and an empty text raises the error.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default: {
        const QString text = textOf(value).trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double real = text.toDouble(&ok);
        if (ok)
            return real;
        throw Error(QStringLiteral("ORA-01722: número inválido"));
    }
    }
}

void resultText(Context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
    // returns.
    sqlite3_result_text64(ctx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

void resultNumber(Context* ctx, const QVariant& number) {
    // Whole numbers keep their integer type; through a double, values beyond 2^53 could be
    // rounded.
    if (number.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, number.toLongLong());
    else
        sqlite3_result_double(ctx, number.toDouble());
}

// The items joined; NULL when there is none.
void resultJoined(Context* ctx, const QStringList& items, const QString& separator) {
    if (items.isEmpty())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, items.join(separator));
}

// Joins column 0 of every row.
void resultJoined(Context* ctx, SqliteStatement& statement, const QString& separator) {
    QStringList items;
    while (statement.step())
        items << statement.columnText(0);
    // The statement is cached and shared by later calls, so it has to be ready for new bindings.
    statement.reset();
    resultJoined(ctx, items, separator);
}

// Digits at [from, from + count) of the text, or -1 when one of them is not a digit.
int digitsAt(const unsigned char* text, int from, int count) {
    // Does not check the text's length: the caller must make sure that the range lies inside it.
    // With the at most four digits asked for here the number cannot overflow.
    int number = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// The stored form "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" read straight from SQLite's bytes: the
// report's opening statement computes a date difference per half carcass, and the general parser
// dominated it. Anything else, invalid dates included, takes the general path below.
std::optional<QDateTime> storedDateTime(Value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    // Besides choosing the two forms, this keeps the reads below in bounds, since the last one is
    // byte 18. Bytes after the seconds, such as a fraction, are ignored.
    if (size != 10 && size < 19)
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // A year below 1000 also covers the -1 of a non-digit.
    if (year < 1000 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const QDate date(year, month, day);
    QTime time(0, 0);
    if (size > 10) {
        const int hour = digitsAt(text, 11, 2);
        const int minute = digitsAt(text, 14, 2);
        const int second = digitsAt(text, 17, 2);
        if (hour < 0 || minute < 0 || second < 0 || text[13] != ':' || text[16] != ':')
            return std::nullopt;
        time = QTime(hour, minute, second);
    }
    // A month of 13 passes the digit tests and is caught here; the general parser then refuses it
    // too and raises the error.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime parseDateTime(Value* value) {
    if (const std::optional<QDateTime> stored = storedDateTime(value))
        return *stored;
    // Reached for instance by text with blanks around it. The time is read after skipping one
    // separator character, and a time without seconds is invalid and raises the error.
    const QString text = textOf(value).trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    if (text.size() > 10)
        time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        throw Error(QStringLiteral("ORA-01861: literal não corresponde à string de formato: '%1'").arg(text));
    // Wall-clock arithmetic, like the server's DATE type: no time-zone shifts.
    return QDateTime(date, time, Qt::UTC);
}

// Functions --------------------------------------------------------------------------------------

void setEmpresa(Context* ctx, int, Value** argv) {
    const QVariant company = numberOf(argv[0]);
    // A NULL company is stored as 0, so the session's company remains a number.
    stateOf(ctx).setCompany(company.isValid() ? company : QVariant(qint64(0)));
    sqlite3_result_null(ctx);
}

void getEmpresa(Context* ctx, int, Value**) {
    resultNumber(ctx, stateOf(ctx).company());
}

void enableRole(Context* ctx, int, Value** argv) {
    SessionState& state = stateOf(ctx);
    const QString role = textOf(argv[0]).trimmed().toUpper();
    SqliteStatement& query = state.statement(CachedStatement::RolePassword);
    query.bindText(1, role);
    const bool exists = query.step();
    const QString stored = exists ? query.columnText(0) : QString();
    // Reset before any of the throws below, which would otherwise leave the cached statement open.
    // The password text is copied out first for the same reason.
    query.reset();
    if (!exists)
        throw Error(QStringLiteral("ORA-01919: a role '%1' não existe").arg(role));
    // A missing and a wrong password give the same error, and the role is enabled only after both
    // tests have passed.
    if (isNull(argv[1]) || !PasswordHash::verify(textOf(argv[1]), stored))
        throw Error(QStringLiteral("ORA-01979: senha ausente ou inválida para a role '%1'").arg(role));
    state.enableRole(role);
    sqlite3_result_null(ctx);
}

void setNlsParameters(Context* ctx, int, Value**) {
    stateOf(ctx).setNumericCharacters(QLatin1Char(','), QLatin1Char('.'));
    sqlite3_result_null(ctx);
}

void toChar(Context* ctx, int argc, Value** argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const SessionState& state = stateOf(ctx);
    // Without a model only a floating-point value takes the session's decimal character; integers
    // and texts come out as they are.
    if (argc == 1) {
        if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
            resultText(ctx,
                       OracleNumberFormat::plain(sqlite3_value_double(argv[0]), state.decimalCharacter()));
        else
            resultText(ctx, textOf(argv[0]));
        return;
    }
    // A statement's model is a constant: SQLite keeps it parsed for the statement's other rows.
    std::unique_ptr<OracleNumberFormat> parsed;
    // Null on the first row, when the model is not a constant, or when SQLite has discarded the
    // kept one, so parsing must stay possible on every call.
    const auto* model = static_cast<const OracleNumberFormat*>(sqlite3_get_auxdata(ctx, 1));
    if (!model) {
        parsed = std::make_unique<OracleNumberFormat>(textOf(argv[1]));
        model = parsed.get();
    }
    // An integer goes to the integer overload and never passes through a double. If the conversion
    // throws, parsed still owns a new model and frees it.
    const QVariant number = numberOf(argv[0]);
    resultText(ctx, number.typeId() == QMetaType::LongLong
                        ? model->format(number.toLongLong(), state.decimalCharacter(), state.groupCharacter())
                        : model->format(number.toDouble(), state.decimalCharacter(), state.groupCharacter()));
    // Last, as SQLite may destroy what it is handed before it returns.
    if (parsed)
        sqlite3_set_auxdata(ctx, 1, parsed.release(),
                            [](void* kept) { delete static_cast<OracleNumberFormat*>(kept); });
}

// NULL matches NULL; two numbers compare as numbers, anything else as text.
bool decodeMatches(Value* a, Value* b) {
    // Integer 1 matches 1.0 as a number and '1' as text, but not '01'. Two integers are compared
    // without going through double, which could make large neighbours equal.
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (isNumeric(a) && isNumeric(b)) {
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER)
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    }
    return textOf(a) == textOf(b);
}

void decode(Context* ctx, int argc, Value** argv) {
    // Registered for any number of arguments, so SQLite does not check the count.
    if (argc < 3)
        throw Error(QStringLiteral("ORA-00938: argumentos insuficientes para a função DECODE"));
    // Argument 0 is compared with the first of each pair. In DECODE(x, 1, 'a', 2, 'b', 'c') the
    // pairs start at 1 and 3, and the first match wins.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    // An even count means that one argument is left after the pairs, the default: 6 in the example
    // above. With 5 arguments there is none and the result is NULL.
    if (argc % 2 == 0)
        sqlite3_result_value(ctx, argv[argc - 1]);
    else
        sqlite3_result_null(ctx);
}

void nvl(Context* ctx, int, Value** argv) {
    // The chosen value keeps its type. An empty text is not NULL here and is returned unchanged.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void upper(Context* ctx, int, Value** argv) {
    // Takes the place of SQLite's own UPPER, which by default changes ASCII letters only; here 'ç'
    // becomes 'Ç'.
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toUpper());
}

void lower(Context* ctx, int, Value** argv) {
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toLower());
}

// Position 0 counts as 1, a negative position counts from the end; lengths and positions are in
// characters. An empty result is NULL, as the server has no empty text.
void substr(Context* ctx, int argc, Value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // UCS-4 makes a character outside the basic plane count as one, where QString would count two.
    const QList<uint> characters = textOf(argv[0]).toUcs4();
    const qsizetype size = characters.size();
    const auto position = static_cast<qint64>(std::trunc(numberOf(argv[1]).toDouble()));
    // SUBSTR('ABCDE', -2, 5) starts at 5 - 2 = 3; two characters remain, so the length of 5 is cut
    // to 2 and the result is 'DE'. Position 2.9 is truncated to 2.
    const qint64 start = position > 0 ? position - 1 : (position == 0 ? 0 : size + position);
    qint64 count = size - start;
    if (argc > 2)
        count = std::min(count, static_cast<qint64>(std::trunc(numberOf(argv[2]).toDouble())));
    // A negative position beyond the beginning is not clamped: -6 on five characters gives start
    // -1 and therefore NULL.
    if (start < 0 || start >= size || count < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + start),
                                      static_cast<qsizetype>(count)));
}

void permissaoEmpresa(Context* ctx, int, Value** argv) {
    SessionState& state = stateOf(ctx);
    const QVariant company = numberOf(argv[0]);
    // A NULL company yields 0 and not NULL, so a condition comparing the result gets a definite
    // answer.
    if (!company.isValid()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    SqliteStatement& query = state.statement(CachedStatement::CompanyGrant);
    query.bindText(1, state.user());
    query.bind(2, company);
    // The existence of a row is the grant; its columns are not read.
    const bool granted = query.step();
    query.reset();
    sqlite3_result_int(ctx, granted ? 1 : 0);
}

void diferencaDataHora(Context* ctx, int, Value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // First argument minus second, in days: noon against the midnight that began the previous day
    // gives 1.5, and swapped arguments give -1.5.
    const qint64 milliseconds = parseDateTime(argv[1]).msecsTo(parseDateTime(argv[0]));
    sqlite3_result_double(ctx, static_cast<double>(milliseconds) / 86400000.0);
}

// Hours in the integer part and minutes in the two decimals (26 h 39 min gives 26.39), the form the
// report prints as "hh:mm" once the session's decimal comma becomes a colon. Seconds are dropped;
// a negative difference keeps its sign.
void horas(Context* ctx, int, Value** argv) {
    const QVariant days = numberOf(argv[0]);
    if (!days.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const double value = days.toDouble();
    // Whole seconds first: a difference of times read to the second is not always exact in days.
    const qint64 minutes = std::llround(std::abs(value) * 86400.0) / 60;
    // For 1 h 30 min the value is 0.0625 days, or 5400 seconds, or 90 minutes, which gives 1 +
    // 30/100 = 1.30.
    const qint64 wholeHours = minutes / 60;
    const double hoursMinutes = double(wholeHours) + double(minutes % 60) / 100.0;
    // A negative difference of less than a minute gives plain 0, not a negative zero.
    sqlite3_result_double(ctx, value < 0 && minutes > 0 ? -hoursMinutes : hoursMinutes);
}

void concatenaDestino(Context* ctx, int argc, Value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    SessionState& state = stateOf(ctx);
    const QVariant registration = numberOf(argv[0]);
    // A missing or NULL half becomes the empty text, which openingTexts answers for both halves
    // together.
    const QString half = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : QString();
    // The kept rows are keyed by integers, so a fractional registration goes straight to the
    // statement.
    if (registration.typeId() == QMetaType::LongLong) {
        if (const std::optional<QStringList> acronyms =
                state.openingTexts().qualifications(registration.toLongLong(), half)) {
            resultJoined(ctx, *acronyms, QStringLiteral(", "));
            return;
        }
    }
    SqliteStatement& query = state.statement(CachedStatement::QualificationsOfHalf);
    query.bind(1, registration);
    // The statement receives a real NULL for a missing half, not the empty text used for the
    // lookup above.
    query.bind(2, argc > 1 && !isNull(argv[1]) ? QVariant(half) : QVariant());
    resultJoined(ctx, query, QStringLiteral(", "));
}

void concatenaAnomaliasPontoCtrl(Context* ctx, int, Value** argv) {
    // Only the registration and the point are required; a NULL half asks for the codes of either
    // half.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    SessionState& state = stateOf(ctx);
    const QVariant registration = numberOf(argv[0]);
    const QString point = textOf(argv[1]);
    const QString half = isNull(argv[4]) ? QString() : textOf(argv[4]);
    if (registration.typeId() == QMetaType::LongLong) {
        if (const std::optional<QStringList> codes =
                state.openingTexts().anomalyCodes(registration.toLongLong(), point, half)) {
            // Both routes must use the same separator, here a comma without a blank, or the text
            // would change with the route that happened to answer.
            resultJoined(ctx, *codes, QStringLiteral(","));
            return;
        }
    }
    SqliteStatement& query = state.statement(CachedStatement::AnomalyCodes);
    query.bind(1, registration);
    query.bindText(2, point);
    query.bind(3, isNull(argv[4]) ? QVariant() : QVariant(half));
    resultJoined(ctx, query, QStringLiteral(","));
}

void lotName(Context* ctx, Value* lot, int column) {
    if (isNull(lot)) {
        sqlite3_result_null(ctx);
        return;
    }
    // One statement returns both names, column 0 for the breeder function and column 1 for the
    // property function. An unknown lot and a NULL name both give NULL.
    SqliteStatement& query = stateOf(ctx).statement(CachedStatement::LotNames);
    query.bind(1, numberOf(lot));
    if (query.step() && !query.isNull(column))
        resultText(ctx, query.columnText(column));
    else
        sqlite3_result_null(ctx);
    // Comes after the column has been read, because a reset statement no longer has a current row.
    query.reset();
}

void nomePecuaristaLote(Context* ctx, int, Value** argv) {
    lotName(ctx, argv[0], 0);
}

void propriedadeRuralLote(Context* ctx, int, Value** argv) {
    lotName(ctx, argv[0], 1);
}

void sysdate(Context* ctx, int, Value**) {
    // The machine's local time moved by the session's offset. The text has the stored form that
    // storedDateTime reads directly, so it can be passed to DIFERENCA_DATA_HORA.
    const QDateTime now = QDateTime::currentDateTime().addSecs(stateOf(ctx).clockOffsetSeconds());
    resultText(ctx, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void user(Context* ctx, int, Value**) {
    resultText(ctx, stateOf(ctx).user());
}

// Registration ----------------------------------------------------------------------------------

using Body = void (*)(Context*, int, Value**);

// No exception may cross into SQLite: each one becomes the error of the calling statement.
template <Body body> void guarded(Context* ctx, int argc, Value** argv) {
    try {
        // The body is a template argument, so each instance is a plain function pointer of the
        // type SQLite expects. The error texts may be temporaries, as sqlite3_result_error copies
        // them.
        body(ctx, argc, argv);
    } catch (const Error& error) {
        sqlite3_result_error(ctx, error.message().toUtf8().constData(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(ctx, error.what(), -1);
    }
}

struct FunctionDef {
    const char* name;
    int arguments; // -1: any number
    bool deterministic;
    Body call;
};

// Marking a function deterministic lets SQLite reuse a result for equal arguments, so only bodies
// that depend on nothing but their arguments may have it. TO_CHAR does not qualify because it
// reads the session's characters. A name accepted with two argument counts needs a row for each.
const FunctionDef Functions[] = {
    {"SET_EMPRESA", 1, false, &guarded<setEmpresa>},
    {"GET_EMPRESA", 0, false, &guarded<getEmpresa>},
    {"ENABLE_ROLE", 2, false, &guarded<enableRole>},
    {"SET_NLS_PARAMETERS", 0, false, &guarded<setNlsParameters>},
    {"TO_CHAR", 1, false, &guarded<toChar>},
    {"TO_CHAR", 2, false, &guarded<toChar>},
    {"DECODE", -1, true, &guarded<decode>},
    {"NVL", 2, true, &guarded<nvl>},
    {"UPPER", 1, true, &guarded<upper>},
    {"LOWER", 1, true, &guarded<lower>},
    {"SUBSTR", 2, true, &guarded<substr>},
    {"SUBSTR", 3, true, &guarded<substr>},
    {"PERMISSAO_EMPRESA", 1, false, &guarded<permissaoEmpresa>},
    {"DIFERENCA_DATA_HORA", 2, true, &guarded<diferencaDataHora>},
    {"HORAS", 1, true, &guarded<horas>},
    {"CONCATENA_DESTINO", 1, false, &guarded<concatenaDestino>},
    {"CONCATENA_DESTINO", 2, false, &guarded<concatenaDestino>},
    {"CONCATENA_ANOMALIAS_PONTO_CTRL", 5, false, &guarded<concatenaAnomaliasPontoCtrl>},
    {"NOME_PECUARISTA_LOTE", 1, false, &guarded<nomePecuaristaLote>},
    {"PROPRIEDADE_RURAL_LOTE", 1, false, &guarded<propriedadeRuralLote>},
    {"SYSDATE", 0, false, &guarded<sysdate>},
    {"USER", 0, false, &guarded<user>},
};

void releaseState(void* holder) {
    // Drops one function's share; the state itself is destroyed with the last one.
    delete static_cast<std::shared_ptr<SessionState>*>(holder);
}

// Runs when the connection starts closing, before SQLite checks for unfinalized statements.
int onTrace(unsigned type, void* state, void*, void*) {
    // Waiting for the state's destructor would be too late, since the functions that own the state
    // are released only once the connection really closes.
    if (type == SQLITE_TRACE_CLOSE)
        static_cast<SessionState*>(state)->finalizeStatements();
    return 0;
}

} // namespace

// Each function gets its own share of the state, so the caller may drop its pointer afterwards.
// When a registration throws, the functions registered before it stay on the connection.
void registerSessionFunctions(sqlite3* db, const std::shared_ptr<SessionState>& state) {
    for (const FunctionDef& function : Functions) {
        const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
        // SQLite calls releaseState itself when registration fails.
        const int rc = sqlite3_create_function_v2(db, function.name, function.arguments, flags,
                                                  new std::shared_ptr<SessionState>(state), function.call,
                                                  nullptr, nullptr, &releaseState);
        if (rc != SQLITE_OK)
            throwSqliteError(db, rc);
    }
    // The raw pointer holds no share; it stays valid because the registered functions keep the
    // state alive until after the close event. A connection has one trace callback, so setting
    // another elsewhere would replace this one and leave the cached statements unfinalized at
    // close.
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, &onTrace, state.get());
}

} // namespace r10::hostdb
