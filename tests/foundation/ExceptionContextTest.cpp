// The exception context: code layout, the stack of contexts, guarded functions and outside callers' records.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "foundation/Guard.h"

namespace {

struct CodeCase {
    unsigned module;
    unsigned code;
    unsigned long expected;
};

TEST(ErrorCode, ComposesModuleCodeAndLowByte) {
    const CodeCase cases[] = {
        {3, 7, 0x03000701UL},      {9, 29, 0x09001D01UL},    {8, 25, 0x08001901UL},
        {0, 0, 0x00000001UL},      {255, 65535, 0xFFFFFF01UL},
        {0x1FF, 7, 0xFF000701UL},  // only the low 8 bits of the module count
        {3, 0x10007, 0x03000701UL}, // only the low 16 bits of the code count
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(gMakeErrCode(static_cast<unsigned char>(c.module), static_cast<unsigned short>(c.code)),
                  c.expected)
            << c.module << "," << c.code;
    }
}

TEST(ErrorCode, SplitsIntoItsThreeFields) {
    struct {
        unsigned long error;
        unsigned module, code, low;
    } cases[] = {{0x09001D01UL, 9, 29, 1}, {5, 0, 0, 5}, {0xFFFFFFFFUL, 255, 65535, 255}};
    for (const auto& c : cases) {
        unsigned char module = 0xAA, low = 0xAA;
        unsigned short code = 0xAAAA;
        gGetErrContens(c.error, &module, &code, &low);
        EXPECT_EQ(module, c.module);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(low, c.low);
    }
}

TEST(ExceptionContext, PushAndPopFollowTheLinks) {
    ASSERT_EQ(g_ExceptionContext, nullptr);
    ExceptionInfo outer, inner;
    PushExceptionInfo(&outer);
    PushExceptionInfo(&inner);
    EXPECT_EQ(g_ExceptionContext, &inner);
    EXPECT_EQ(inner.link, &outer);
    EXPECT_EQ(outer.link, nullptr);
    PopExceptionInfo(nullptr);  // the argument is ignored: the innermost context goes
    EXPECT_EQ(g_ExceptionContext, &outer);
    PopExceptionInfo(&inner);  // even when it names a record that is no longer pushed
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

TEST(ExceptionContext, RaiseWithoutContextOrWithZeroReturns) {
    ASSERT_EQ(g_ExceptionContext, nullptr);
    Exception(0x03000701);  // no context pushed: nothing happens, the caller carries on
    EXPECT_EQ(g_ExceptionContext, nullptr);

    bool wentOn = false;
    EXPECT_EQ(vk::Guarded([&] {
                  Exception(0);
                  wentOn = true;
              }),
              0u);
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

TEST(ExceptionContext, NestedGuardedFunctionsPassTheCodeUnchanged) {
    ExceptionInfo callers;  // a context below the library's, to see the stack restored on both exits
    PushExceptionInfo(&callers);
    int reachedAfterInnerRaise = 0;
    std::string destroyed;
    struct Witness {
        std::string& log;
        ~Witness() { log += "x"; }
    };
    const std::uint32_t result = vk::Guarded([&] {
        Witness w{destroyed};
        vk::RaiseIfError(vk::Guarded([&] {
            Witness w2{destroyed};
            vk::RaiseIfError(vk::Guarded([&] { vk::Raise(5, 14); }));
            ++reachedAfterInnerRaise;
        }));
        ++reachedAfterInnerRaise;
    });
    EXPECT_EQ(result, 0x05000E01u);
    EXPECT_EQ(vk::LastRaisedCode(), 0x05000E01u);
    EXPECT_EQ(reachedAfterInnerRaise, 0);
    EXPECT_EQ(destroyed, "xx");  // the abandoned frames released what they owned
    EXPECT_EQ(g_ExceptionContext, &callers);

    EXPECT_EQ(vk::Guarded([] {}), 0u);
    EXPECT_EQ(g_ExceptionContext, &callers);
    PopExceptionInfo(&callers);
}

TEST(ExceptionContext, AllBitsSetTravelsAsTheFull32BitCode) {
    EXPECT_EQ(vk::Guarded([] { vk::RaiseIfError(0xFFFFFFFFUL); }), 0xFFFFFFFFu);
    EXPECT_EQ(vk::Guarded([] { vk::RaiseIfError(5); }), 5u);  // a callback's small number travels as is
}

// A sibling module's record pushed inside a guarded function receives the raise made while it is innermost,
// by longjmp to its own arming point; the library's frame around it is untouched and goes on.
TEST(ExceptionContext, SiblingRecordInsideAGuardedFunctionIsResumedByLongjmp) {
    volatile int resumed = 0;
    const std::uint32_t result = vk::Guarded([&] {
        ExceptionInfo sibling;
        if (setjmp(sibling.jumpState) == 0) {
            PushExceptionInfo(&sibling);
            Exception(0x03000701);
            ADD_FAILURE() << "Exception returned into a pushed context";
        } else {
            resumed = 1;
            EXPECT_EQ(g_ExceptionContext, sibling.link);
        }
    });
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(vk::LastRaisedCode(), 0x03000701u);
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

// An outside caller's record below a library frame does not receive a raise meant for the library's frame.
TEST(ExceptionContext, GuardedFunctionInsideSiblingContextReturnsItsCode) {
    ExceptionInfo sibling;
    if (setjmp(sibling.jumpState) == 0) {
        PushExceptionInfo(&sibling);
        EXPECT_EQ(vk::Guarded([] { vk::Raise(9, 29); }), 0x09001D01u);
        EXPECT_EQ(g_ExceptionContext, &sibling);
        PopExceptionInfo(&sibling);
    } else {
        FAIL() << "the raise reached the sibling's record";
    }
}

}  // namespace
