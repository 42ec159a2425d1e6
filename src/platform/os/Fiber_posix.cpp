#include "platform/os/Fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define R10_FIBER_ANNOTATE_ASAN 1
#endif

namespace r10::os {

namespace {

// Deep enough for nested report bands and Qt's text shaping, under AddressSanitizer too; pages are
// mapped on first touch, so what a body does not use costs nothing.
constexpr size_t kStackBytes = size_t(8) * 1024 * 1024;

#ifdef R10_FIBER_ANNOTATE_ASAN
// AddressSanitizer's own swapcontext warns on standard error and guesses at the stacks; the
// switches here tell it the stacks exactly (start/finish_switch_fiber), so the C library's is used.
int switchContext(ucontext_t* from, const ucontext_t* to) {
    using Swap = int (*)(ucontext_t*, const ucontext_t*);
    static const auto swap = [] {
        // Asked of the C library itself: the sanitizer runtime comes before it in any search.
        void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        void* real = libc ? dlsym(libc, "swapcontext") : nullptr;
        return real ? reinterpret_cast<Swap>(real) : &swapcontext;
    }();
    return swap(from, to);
}
#else
int switchContext(ucontext_t* from, const ucontext_t* to) {
    return swapcontext(from, to);
}
#endif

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
        unpoison();
    }
    ~Context() {
        unpoison();
        munmap(mapping, mappedBytes);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void* stack() const { return static_cast<char*>(mapping) + guardBytes; }

    // Frames a body left without returning (the last switch out of it) stay marked in
    // AddressSanitizer's shadow, which outlives the mapping: a later stack at the same address
    // must not inherit them.
    void unpoison() const {
#ifdef R10_FIBER_ANNOTATE_ASAN
        ASAN_UNPOISON_MEMORY_REGION(stack(), kStackBytes);
#endif
    }

    // makecontext passes only int arguments: the fiber whose body the next switch starts.
    static thread_local Fiber* starting;
    static void enter() {
        Fiber* fiber = starting;
#ifdef R10_FIBER_ANNOTATE_ASAN
        __sanitizer_finish_switch_fiber(nullptr, &fiber->m_context->callerBottom,
                                        &fiber->m_context->callerSize);
#endif
        fiber->run();
    }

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

thread_local Fiber* Fiber::Context::starting = nullptr;

void Fiber::ContextDeleter::operator()(Context* context) const {
    delete context;
}

std::unique_ptr<Fiber::Context, Fiber::ContextDeleter> Fiber::makeContext() {
    return std::unique_ptr<Context, ContextDeleter>(new Context);
}

void Fiber::prepareBody() {
    getcontext(&m_context->body);
    m_context->body.uc_stack.ss_sp = m_context->stack();
    m_context->body.uc_stack.ss_size = kStackBytes;
    m_context->body.uc_link = nullptr;
    makecontext(&m_context->body, &Context::enter, 0);
    Context::starting = this;
}

void Fiber::switchToBody() {
#ifdef R10_FIBER_ANNOTATE_ASAN
    void* callerFakeStack = nullptr;
    __sanitizer_start_switch_fiber(&callerFakeStack, m_context->stack(), kStackBytes);
#endif
    switchContext(&m_context->caller, &m_context->body);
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
    switchContext(&m_context->body, &m_context->caller);
#ifdef R10_FIBER_ANNOTATE_ASAN
    __sanitizer_finish_switch_fiber(bodyFakeStack, &m_context->callerBottom, &m_context->callerSize);
#endif
}

} // namespace r10::os
