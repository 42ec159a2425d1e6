#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace r10::os {

// A function run on a stack of its own, in turns with its caller on the caller's thread: resume()
// runs the body until the body calls suspend() or returns, and suspend() carries on where resume()
// was called. Work that must stay on one thread (a database connection, widgets) can so stop deep
// inside its call chain, let the caller's event loop run, and go on from there.
//
//     Fiber fiber([&](Fiber& self) { for (...) { work(); self.suspend(); } });
//     while (fiber.resume())
//         qApp->processEvents();
//
// What the body throws comes out of the resume() that ran it; the fiber has then finished.
// Destroying a fiber whose body is suspended unwinds the body first: suspend() throws there an
// exception of a private type that the fiber catches, so the body's destructors run. A body must
// therefore let exceptions it does not know pass (no catch (...) that swallows them).
class Fiber {
public:
    using Body = std::function<void(Fiber&)>;

    explicit Fiber(Body body);
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Runs the body until it suspends (true) or ends (false: the fiber has finished). Rethrows what
    // the body threw. Calling it on a finished fiber returns false.
    bool resume();
    // From the body only: hands control back to resume()'s caller until the next resume().
    void suspend();
    bool finished() const;

private:
    // The system's part (Fiber_posix.cpp, Fiber_win.cpp): the body's stack and the two points of
    // execution, and the switches between them.
    struct Context;
    struct ContextDeleter {
        void operator()(Context* context) const;
    };
    static std::unique_ptr<Context, ContextDeleter> makeContext();
    // Makes the next switchToBody() start run() on the body's stack.
    void prepareBody();
    void switchToBody();
    // Never returns when bodyEnds: nothing resumes a finished body.
    void switchToCaller(bool bodyEnds);

    void run();

    Body m_body;
    std::unique_ptr<Context, ContextDeleter> m_context;
    std::exception_ptr m_error;
    bool m_started = false;
    bool m_finished = false;
    bool m_unwinding = false;
};

} // namespace r10::os
