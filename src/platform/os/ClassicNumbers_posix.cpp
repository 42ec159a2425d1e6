#include "platform/os/ClassicNumbers.h"

#include <clocale>
#include <locale.h>

namespace r10::os {

struct ClassicNumbers::Previous {
    locale_t classic;
    locale_t previous;
};

// uselocale() changes this thread's locale only; setlocale() would change the host's as well.
ClassicNumbers::ClassicNumbers() {
    if (locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
        m_previous = std::make_unique<Previous>(Previous{classic, uselocale(classic)});
}

ClassicNumbers::~ClassicNumbers() {
    if (!m_previous)
        return;
    uselocale(m_previous->previous);
    freelocale(m_previous->classic);
}

} // namespace r10::os
