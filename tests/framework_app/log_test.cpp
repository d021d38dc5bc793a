// The log's stderr sink and the names of DirectDraw result codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/CLog.h"
#include "framework/TraceDirectDrawError.h"
#include "platform/ddraw.h"

namespace {

// Checks what reaches stderr: the log's choice of lines by level, and the text built for a
// DirectDraw result code. Logged captures stderr around a single Write, so each result holds that
// call's output alone. The log is one instance for the process, and its switch is an environment
// variable that the tests set and clear themselves.
std::string Logged(int level, const std::string& text)
{
    testing::internal::CaptureStderr();
    CLog::GetInstance()->Write(level, text);
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(Log, ErrorsAlwaysReachStderrProgressOnlyWithTheSwitch)
{
    // The variable may come from the environment the tests were started in, so it is cleared
    // first.
    unsetenv("BRINEWAR_LOG");
    EXPECT_EQ(Logged(0, "ERROR: can't flip surfaces"), "ERROR: can't flip surfaces\n");
    EXPECT_EQ(Logged(1, "> Device restoring..."), "");
    // The value counts, not just its presence: "0" still means off. Each change must also take
    // effect on the next Write of the same instance.
    setenv("BRINEWAR_LOG", "0", 1);
    EXPECT_EQ(Logged(1, "> Device restoring..."), "");
    setenv("BRINEWAR_LOG", "1", 1);
    EXPECT_EQ(Logged(1, "> Device restoring..."), "> Device restoring...\n");
    // A text that already ends its line gets no second newline.
    EXPECT_EQ(Logged(0, "WARNING: two\nlines\n"), "WARNING: two\nlines\n");
    unsetenv("BRINEWAR_LOG");
}

TEST(TraceDirectDrawError, NamesTheCodeAndThePlace)
{
    struct Case {
        HRESULT code;
        const char* name;
    };
    // E_FAIL and the other general codes share their values with DirectDraw names, so the
    // DirectDraw name is expected. Success codes and failures that DirectDraw does not define give
    // "Unknown Error".
    const Case cases[] = {
        { DDERR_SURFACELOST, "DDERR_SURFACELOST" },
        { DDERR_NOTPAGELOCKED, "DDERR_NOTPAGELOCKED" },
        { DDERR_EXCEPTION, "DDERR_EXCEPTION" },
        { E_FAIL, "DDERR_GENERIC" },
        { E_NOTIMPL, "DDERR_UNSUPPORTED" },
        { E_INVALIDARG, "DDERR_INVALIDPARAMS" },
        { E_OUTOFMEMORY, "DDERR_OUTOFMEMORY" },
        { CO_E_NOTINITIALIZED, "DDERR_NOTINITIALIZED" },
        { DD_OK, "Unknown Error" },
        { S_FALSE, "Unknown Error" },
        { E_NOINTERFACE, "Unknown Error" },
        { MAKE_HRESULT(1, 0x7, 2), "Unknown Error" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(DirectDrawErrorName(c.code), c.name) << std::hex << c.code;

    testing::internal::CaptureStderr();
    TraceDirectDrawError(DDERR_SURFACELOST, "gui_button.cpp", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "DirectDraw Error DDERR_SURFACELOST\nin file gui_button.cpp at line 42\n");
}
