#pragma once

#include <QString>

namespace r10 {

// The reason of a failed system call (an errno value) in Portuguese, for the messages the user
// reads: the common causes of a failed write or open have their own text; any other code falls
// back to the system's own text, or to fallback when one is given.
QString systemErrorText(int code, const QString& fallback = {});

} // namespace r10
