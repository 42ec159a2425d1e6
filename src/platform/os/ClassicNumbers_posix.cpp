#include "platform/os/ClassicNumbers.h"

#include <clocale>
#include <locale.h>

namespace r10::os {

// uselocale() changes this thread's locale only; setlocale() would change the host's as well.
ClassicNumbers::ClassicNumbers() {
    locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (!classic)
        return;
    m_classic = classic;
    m_previous = uselocale(classic);
}

ClassicNumbers::~ClassicNumbers() {
    if (!m_classic)
        return;
    uselocale(static_cast<locale_t>(m_previous));
    freelocale(static_cast<locale_t>(m_classic));
}

} // namespace r10::os
