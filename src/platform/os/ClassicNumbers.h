#pragma once

#include <memory>

namespace r10::os {

// While it lives, the C library of this thread prints and reads numbers as the "C" locale does
// (a decimal point), whatever locale the process runs under; other threads of the host keep theirs.
class ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    struct Previous; // what the system's twin restores
    std::unique_ptr<Previous> m_previous;
};

} // namespace r10::os
