#include "platform/db/Backend.h"

#include <map>

namespace r10::db {

namespace {
// A function's static, not a namespace-scope object: loading the module builds nothing.
std::map<QString, Backend>& backends() {
    static std::map<QString, Backend> registered;
    return registered;
}
} // namespace

void registerBackend(const QString& scheme, Backend backend) {
    backends()[scheme.toLower()] = std::move(backend);
}

const Backend* findBackend(const QString& scheme) {
    const auto found = backends().find(scheme.toLower());
    return found == backends().end() ? nullptr : &found->second;
}

} // namespace r10::db
