#include "platform/os/Fiber.h"

#include <windows.h>

#include <new>

namespace r10::os {

namespace {

void* currentFiber() {
// MinGW's GetCurrentFiber() reads the thread's block through fs:, which GCC takes for an access
// out of bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return GetCurrentFiber();
#pragma GCC diagnostic pop
}

// Reserved, not committed: Windows commits the pages as the body reaches them.
constexpr SIZE_T kStackBytes = SIZE_T(8) * 1024 * 1024;

} // namespace

struct Fiber::Context {
    Context() = default;
    ~Context() {
        if (body)
            DeleteFiber(body);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static void WINAPI enter(void* fiber) { static_cast<Fiber*>(fiber)->run(); }

    void* body = nullptr;
    void* caller = nullptr;
};

void Fiber::ContextDeleter::operator()(Context* context) const {
    delete context;
}

std::unique_ptr<Fiber::Context, Fiber::ContextDeleter> Fiber::makeContext() {
    return std::unique_ptr<Context, ContextDeleter>(new Context);
}

void Fiber::prepareBody() {
    m_context->body = CreateFiberEx(0, kStackBytes, FIBER_FLAG_FLOAT_SWITCH, &Context::enter, this);
    if (!m_context->body)
        throw std::bad_alloc();
}

void Fiber::switchToBody() {
    // Only a fiber switches to a fiber. A thread that is one already (the host may run its own)
    // stays one; a thread converted here is converted back as soon as control returns, so the
    // host never finds its thread changed.
    const bool convert = IsThreadAFiber() == FALSE;
    m_context->caller = convert ? ConvertThreadToFiberEx(nullptr, FIBER_FLAG_FLOAT_SWITCH) : currentFiber();
    if (!m_context->caller)
        throw std::bad_alloc();
    SwitchToFiber(m_context->body);
    if (convert)
        ConvertFiberToThread();
}

void Fiber::switchToCaller(bool) {
    SwitchToFiber(m_context->caller);
}

} // namespace r10::os
