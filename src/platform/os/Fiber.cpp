#include "platform/os/Fiber.h"

#include <utility>

namespace r10::os {

namespace {

// Thrown by suspend() in a body whose fiber is going away, so that the body unwinds.
struct Unwind {};

} // namespace

Fiber::Fiber(Body body)
    : m_body(std::move(body))
    , m_context(makeContext()) {}

Fiber::~Fiber() {
    if (!m_started)
        return;
    m_unwinding = true;
    // A body that swallowed the unwind and suspended again is unwound again.
    while (!m_finished)
        switchToBody();
}

bool Fiber::finished() const {
    return m_finished;
}

bool Fiber::resume() {
    if (m_finished)
        return false;
    if (!m_started) {
        m_started = true;
        prepareBody();
    }
    switchToBody();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return !m_finished;
}

void Fiber::suspend() {
    switchToCaller(false);
    if (m_unwinding)
        throw Unwind();
}

void Fiber::run() {
    try {
        if (!m_unwinding)
            m_body(*this);
    } catch (const Unwind&) {
    } catch (...) {
        if (!m_unwinding)
            m_error = std::current_exception();
    }
    m_finished = true;
    switchToCaller(true);
}

} // namespace r10::os
