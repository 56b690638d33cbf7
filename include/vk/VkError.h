// Error codes and the exception context through which every library function reports failures.
//
// A composed error code holds a module number in bits 31..24, a code within the module in bits 23..8 and 1 in
// bits 7..0. Contexts form a stack through their links with g_ExceptionContext at the top; Exception() pops the
// innermost one and resumes its owner. A caller outside the library may push a record of its own after
// setjmp() on its jumpState and will be resumed there by longjmp with the value 1.
#ifndef VK_VKERROR_H
#define VK_VKERROR_H

#include <csetjmp>

struct ExceptionInfo {
    jmp_buf jumpState;    // where execution resumes when a code is raised into this context
    ExceptionInfo* link;  // the enclosing context; null for the outermost
};

extern "C" {
extern ExceptionInfo* g_ExceptionContext;

void PushExceptionInfo(ExceptionInfo* record);
void PopExceptionInfo(ExceptionInfo* record);
void Exception(int code);
unsigned long gMakeErrCode(unsigned char module, unsigned short code);
void gGetErrContens(unsigned long error, unsigned char* module, unsigned short* code, unsigned char* low);
}

#endif
