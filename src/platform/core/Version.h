#pragma once

#include <QLatin1String>

namespace r10 {

// The project's version (CMake's PROJECT_VERSION), as programs and file properties show it.
QLatin1String version();

} // namespace r10
