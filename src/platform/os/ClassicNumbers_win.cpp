#include "platform/os/ClassicNumbers.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace r10::os {

namespace {
struct Saved {
    int threadMode = 0;
    char* numeric = nullptr;
};
} // namespace

// With the thread's own locale turned on, setlocale() changes this thread only; where the C
// library cannot do that, the process's locale is changed for as long as this lives.
ClassicNumbers::ClassicNumbers() {
    auto* saved = new Saved;
    saved->threadMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr))
        saved->numeric = _strdup(numeric);
    std::setlocale(LC_NUMERIC, "C");
    m_previous = saved;
}

ClassicNumbers::~ClassicNumbers() {
    auto* saved = static_cast<Saved*>(m_previous);
    if (saved->numeric)
        std::setlocale(LC_NUMERIC, saved->numeric);
    std::free(saved->numeric);
    if (saved->threadMode != -1)
        _configthreadlocale(saved->threadMode);
    delete saved;
}

} // namespace r10::os
