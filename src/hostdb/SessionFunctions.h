#pragma once

#include <memory>

struct sqlite3;

namespace r10::hostdb {

class SessionState;

// Registers the host database's stored routines as SQL functions of one connection, bound to the
// session's state (which the connection then co-owns and frees when it closes):
//
//   SET_EMPRESA(codigo) -> NULL            GET_EMPRESA() -> company code (0 before any set)
//   ENABLE_ROLE(role, senha) -> NULL       SET_NLS_PARAMETERS() -> NULL (',' decimal, '.' group)
//   TO_CHAR(x [, model])                   DECODE(expr, search, result, ... [, default])
//   NVL(a, b)    UPPER(x)    LOWER(x)      SUBSTR(x, pos [, len])  (server semantics, characters)
//   PERMISSAO_EMPRESA(codigo) -> 1 | 0     DIFERENCA_DATA_HORA(a, b) -> a - b in days
//   HORAS(days) -> hours.minutes (26.39)   SYSDATE() -> local 'YYYY-MM-DD HH:MM:SS'
//   USER() -> the session's user name, upper case
//   CONCATENA_DESTINO(id_registro_abate [, 'A'|'B'|'AB'])
//   CONCATENA_ANOMALIAS_PONTO_CTRL(id_registro_abate, ponto, 0, 0, 'A'|'B'|'AB')
//   NOME_PECUARISTA_LOTE(id_lote_abate)    PROPRIEDADE_RURAL_LOTE(id_lote_abate)
//
// A failing call fails its statement with a server-like Portuguese message ("ORA-nnnnn: ...").
// Throws r10::DatabaseError when a function cannot be registered.
void registerSessionFunctions(sqlite3* db, const std::shared_ptr<SessionState>& state);

} // namespace r10::hostdb
