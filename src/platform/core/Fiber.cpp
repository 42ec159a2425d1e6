#include "platform/core/Fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define R10_FIBER_ANNOTATE_ASAN 1
#endif

namespace r10 {

namespace {

// Deep enough for nested report bands and Qt's text shaping, under AddressSanitizer too; pages are
// mapped on first touch, so what a body does not use costs nothing.
constexpr size_t kStackBytes = size_t(8) * 1024 * 1024;

// Thrown by suspend() in a body whose fiber is going away, so that the body unwinds.
struct Unwind {};

} // namespace

struct Fiber::Context {
    Context()
        : guardBytes(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
        , mappedBytes(guardBytes + kStackBytes) {
        mapping = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        // A body that overruns its stack faults on this page instead of writing past the mapping.
        if (mprotect(mapping, guardBytes, PROT_NONE) != 0) {
            munmap(mapping, mappedBytes);
            throw std::bad_alloc();
        }
    }
    ~Context() { munmap(mapping, mappedBytes); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void* stack() const { return static_cast<char*>(mapping) + guardBytes; }

    const size_t guardBytes;
    const size_t mappedBytes;
    void* mapping = nullptr;
    ucontext_t caller{};
    ucontext_t body{};
    // AddressSanitizer is told which stack runs after each switch, or it reads the other stack's
    // frames as overflows; these are the caller's stack bounds as it reported them.
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
};

Fiber::Fiber(Body body)
    : m_body(std::move(body))
    , m_context(std::make_unique<Context>()) {}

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
        getcontext(&m_context->body);
        m_context->body.uc_stack.ss_sp = m_context->stack();
        m_context->body.uc_stack.ss_size = kStackBytes;
        m_context->body.uc_link = nullptr;
        // makecontext passes int arguments only: the fiber's address goes in two halves.
        const auto address = reinterpret_cast<std::uintptr_t>(this);
        makecontext(&m_context->body, reinterpret_cast<void (*)()>(&Fiber::enter), 2,
                    static_cast<unsigned>(address >> 32U), static_cast<unsigned>(address));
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

void Fiber::enter(unsigned high, unsigned low) {
    const std::uintptr_t address = (std::uintptr_t(high) << 32U) | std::uintptr_t(low);
    reinterpret_cast<Fiber*>(address)->run();
}

void Fiber::run() {
#ifdef R10_FIBER_ANNOTATE_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &m_context->callerBottom, &m_context->callerSize);
#endif
    try {
        if (!m_unwinding)
            m_body(*this);
    } catch (const Unwind&) {
    } catch (...) {
        if (!m_unwinding)
            m_error = std::current_exception();
    }
    m_finished = true;
    switchToCaller(true); // never returns: nothing resumes a finished fiber
}

void Fiber::switchToBody() {
#ifdef R10_FIBER_ANNOTATE_ASAN
    void* callerFakeStack = nullptr;
    __sanitizer_start_switch_fiber(&callerFakeStack, m_context->stack(), kStackBytes);
#endif
    swapcontext(&m_context->caller, &m_context->body);
#ifdef R10_FIBER_ANNOTATE_ASAN
    __sanitizer_finish_switch_fiber(callerFakeStack, nullptr, nullptr);
#endif
}

void Fiber::switchToCaller(bool bodyEnds) {
#ifdef R10_FIBER_ANNOTATE_ASAN
    void* bodyFakeStack = nullptr;
    // A body that ends leaves its stack for good: nullptr lets AddressSanitizer forget it.
    __sanitizer_start_switch_fiber(bodyEnds ? nullptr : &bodyFakeStack, m_context->callerBottom,
                                   m_context->callerSize);
#else
    (void)bodyEnds;
#endif
    swapcontext(&m_context->body, &m_context->caller);
#ifdef R10_FIBER_ANNOTATE_ASAN
    __sanitizer_finish_switch_fiber(bodyFakeStack, &m_context->callerBottom, &m_context->callerSize);
#endif
}

} // namespace r10
