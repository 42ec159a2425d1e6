#include "hostdb/HostSession.h"

namespace r10::hostdb {

void attachSession(QSqlDatabase&, const QString&, const QString&) {}

} // namespace r10::hostdb
