/*
 * Hands out R10_VERSION as a Latin-1 view, copying no characters.
 */
#include "platform/core/Version.h"

namespace r10 {

QLatin1String version() {
    return QLatin1String(R10_VERSION);
}

} // namespace r10
