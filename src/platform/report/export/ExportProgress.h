#pragma once

#include <functional>

namespace r10::report {

// Told after each page an exporter has written: pages done so far (1..total) of total. May be empty.
using ExportProgress = std::function<void(int done, int total)>;

} // namespace r10::report
