// The frame every exported document function runs in: its own exception context, the codes it returns, and
// the progress registration.
#include "api/TestDocument.h"

#include <csetjmp>

namespace {

using ApiFrame = TestDocument;

TEST_F(ApiFrame, FailuresReturnTheirCodeAndRestoreTheContextStack) {
    const ExceptionInfo* before = g_ExceptionContext;
    void* art = nullptr;
    EXPECT_EQ(VkGiCreateArt(7, 3, nullptr, &art), 0x06000D01u);
    EXPECT_EQ(g_ExceptionContext, before);
    EXPECT_EQ(VkGiCreateArt(4, 3, nullptr, &art), 0u);
    EXPECT_EQ(g_ExceptionContext, before);
}

TEST_F(ApiFrame, CallerContextIsNotResumedByTheLibrarysOwnFailures) {
    // A sibling module guarding its own code: the failure inside the API call must come back as the call's
    // result, never as a jump into the caller's record.
    static ExceptionInfo record;
    static volatile int resumed = 0;
    static volatile unsigned long result = 0;
    resumed = 0;
    if (setjmp(record.jumpState) != 0) {
        resumed = 1;
    } else {
        PushExceptionInfo(&record);
        void* art = nullptr;
        result = VkGiCreateArt(4, 4, nullptr, &art);
        PopExceptionInfo(&record);
    }
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(result, Code(3, 13));
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

void Start(void*, short, int*) {}
void Step(void*, short, short) {}
void End(void*) {}
void Text(void*, char*) {}

TEST_F(ApiFrame, ProgressFunctionsAreStored) {
    EXPECT_EQ(VkGiSetProgressFunction(nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(VkGiSetProgressFunction(Start, Step, End, End, Text), 0u);
}

TEST_F(ApiFrame, NullInputStringsReadAsEmpty) {
    ASSERT_EQ(VkGiSetLayerName(layer, nullptr), 0u);
    char name[8] = "x";
    EXPECT_EQ(VkGiGetLayerName(layer, name), 0u);
    EXPECT_STREQ(name, "");
}

}  // namespace
