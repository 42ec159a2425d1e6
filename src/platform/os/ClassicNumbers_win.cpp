#include "platform/os/ClassicNumbers.h"

#include <clocale>
#include <locale.h>
#include <string>

namespace r10::os {

struct ClassicNumbers::Previous {
    int threadMode;
    std::string numeric;
};

// With the thread's own locale turned on, setlocale() changes this thread only; where the C
// library cannot do that, the process's locale is changed for as long as this lives.
ClassicNumbers::ClassicNumbers() {
    const int threadMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = std::make_unique<Previous>(Previous{threadMode, numeric ? numeric : "C"});
    std::setlocale(LC_NUMERIC, "C");
}

ClassicNumbers::~ClassicNumbers() {
    std::setlocale(LC_NUMERIC, m_previous->numeric.c_str());
    if (m_previous->threadMode != -1)
        _configthreadlocale(m_previous->threadMode);
}

} // namespace r10::os
