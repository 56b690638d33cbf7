// An outside caller arms its own context with setjmp, pushes it and raises a code: it must resume at its own
// setjmp with the context stack back at the record's link.
#include <vk/Vk.h>

#include <csetjmp>
#include <cstdio>

int main() {
    ExceptionInfo below, record;
    PushExceptionInfo(&below);
    if (setjmp(record.jumpState) == 0) {
        PushExceptionInfo(&record);
        Exception(static_cast<int>(gMakeErrCode(3, 7)));
        std::puts("Exception returned into a pushed context");
        return 1;
    }
    if (g_ExceptionContext != &below) {
        std::puts("context not back at the record's link");
        return 1;
    }
    PopExceptionInfo(&below);
    if (gMakeErrCode(3, 7) != 0x03000701UL) return 1;
    std::puts("resumed at own setjmp");
    return g_ExceptionContext == nullptr ? 0 : 1;
}
