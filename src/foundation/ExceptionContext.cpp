// The exported exception context: the stack of contexts, raising into the innermost one, and error codes.
#include "foundation/Guard.h"

#include <csetjmp>
#include <cstdint>

extern "C" {
ExceptionInfo* g_ExceptionContext = nullptr;
}

namespace vk {

GuardFrame* GuardFrame::innermost_ = nullptr;

namespace {
std::uint32_t lastRaisedCode = 0;
}

std::uint32_t LastRaisedCode() noexcept { return lastRaisedCode; }

std::uint32_t RaisedInFrame(unsigned long code) {
    return Guarded([code] { RaiseIfError(code); });
}

}  // namespace vk

extern "C" void PushExceptionInfo(ExceptionInfo* record) {
    record->link = g_ExceptionContext;
    g_ExceptionContext = record;
}

// The argument is deliberately not consulted: the innermost context is removed whatever is passed.
extern "C" void PopExceptionInfo(ExceptionInfo* /*record*/) {
    if (g_ExceptionContext != nullptr) g_ExceptionContext = g_ExceptionContext->link;
}

extern "C" void Exception(int code) {
    if (code == 0 || g_ExceptionContext == nullptr) return;
    const auto raised = static_cast<std::uint32_t>(code);
    vk::lastRaisedCode = raised;
    ExceptionInfo* target = g_ExceptionContext;
    g_ExceptionContext = target->link;
    if (vk::GuardFrame::IsInnermostOwn(target)) throw vk::RaisedCode{raised};
    std::longjmp(target->jumpState, 1);
}

extern "C" unsigned long gMakeErrCode(unsigned char module, unsigned short code) {
    return (static_cast<unsigned long>(module) << 24) | (static_cast<unsigned long>(code) << 8) | 1UL;
}

extern "C" void gGetErrContens(unsigned long error, unsigned char* module, unsigned short* code,
                               unsigned char* low) {
    *module = static_cast<unsigned char>((error >> 24) & 0xFF);
    *code = static_cast<unsigned short>((error >> 8) & 0xFFFF);
    *low = static_cast<unsigned char>(error & 0xFF);
}
