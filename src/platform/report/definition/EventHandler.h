#pragma once

#include <QString>

#include <functional>

namespace r10::report {

// A report event bound to a handler: the handler's name as the report knows it
// (e.g. "ppDetailBand5BeforePrint") and the callback that runs it. An unbound event does nothing.
// The name is what the fill's event log records, so the order of handlers can be checked.
struct EventHandler {
    QString name;
    std::function<void()> callback;

    explicit operator bool() const { return static_cast<bool>(callback); }
};

} // namespace r10::report
