#pragma once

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
    void* m_previous = nullptr;
    void* m_classic = nullptr;
};

} // namespace r10::os
