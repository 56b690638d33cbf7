// The library's own guarded functions.
//
// A guarded function pushes a context, does its work and returns 0 or the code raised while its context was
// innermost. Outside callers arm their records with setjmp and are resumed by longjmp; the library's own frames
// are resumed by a C++ exception instead, so that destructors of the abandoned frames run and no setjmp is paid
// per call. Exception() tells the two apart exactly: the library keeps its own records on a second stack
// (GuardFrame::innermost), and the popped record is the library's if and only if it is the top of that stack.
#ifndef VK_FOUNDATION_GUARD_H
#define VK_FOUNDATION_GUARD_H

#include <vk/VkError.h>

#include <cstdint>
#include <utility>

namespace vk {

// Thrown by Exception() into the library's innermost guarded frame. Never escapes a Guarded() call.
struct RaisedCode {
    std::uint32_t code;
};

// One pushed context of the library's own. Construction pushes, destruction restores the stack as it was on
// entry (whether the record was popped by a raise or is still pushed).
class GuardFrame {
public:
    // Pushes as PushExceptionInfo does, without the call: every guarded function pushes a frame.
    GuardFrame() noexcept : outer_(innermost_) {
        record_.link = g_ExceptionContext;
        g_ExceptionContext = &record_;
        innermost_ = this;
    }
    ~GuardFrame() {
        innermost_ = outer_;
        g_ExceptionContext = record_.link;
    }
    GuardFrame(const GuardFrame&) = delete;
    GuardFrame& operator=(const GuardFrame&) = delete;

    // True when `record` is the record of the library's innermost guarded frame.
    static bool IsInnermostOwn(const ExceptionInfo* record) noexcept {
        return innermost_ != nullptr && record == &innermost_->record_;
    }

private:
    ExceptionInfo record_;  // the jump state stays unarmed: the library resumes its frames by exception
    GuardFrame* outer_;
    static GuardFrame* innermost_;
};

// Runs `body` as a guarded function: 0 when it finishes, the raised code when a code is raised into it.
template <class Body>
std::uint32_t Guarded(Body&& body) {
    try {
        GuardFrame frame;
        std::forward<Body>(body)();
        return 0;
    } catch (const RaisedCode& raised) {
        return raised.code;
    }
}

// Raises what a called operation returned; 0 lets the work go on.
inline void RaiseIfError(unsigned long code) {
    if (code != 0) Exception(static_cast<int>(static_cast<std::uint32_t>(code)));
}

// Raises the composed code (module, code).
inline void Raise(unsigned char module, unsigned short code) {
    Exception(static_cast<int>(static_cast<std::uint32_t>(gMakeErrCode(module, code))));
}

// A guarded function that raises `code` (0: nothing): what a function answering its common case without a
// frame of its own returns for the rest, the same result and the same last raised code as raising it in
// that frame. Out of line, so that the common case needs no stack frame either.
std::uint32_t RaisedInFrame(unsigned long code);

// The code most recently raised by Exception(), 0 until the first raise.
std::uint32_t LastRaisedCode() noexcept;

}  // namespace vk

#endif
