// Start-up failures: which hooks run, what the log says on stderr, and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FakeDirectDraw4.h"
#include "TestApp.h"

namespace {

// Each expected line must appear, in this order, in the captured text.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines, const std::string& label)
{
    // Moves past each match, so a line that appears only before the previous one counts as
    // missing.
    size_t from = 0;
    for (const std::string& line : lines) {
        // The newline makes the match reach the end of the line: "> Device initializing..." does
        // not match inside "> Device initializing... done".
        size_t at = text.find(line + "\n", from);
        // A failed ASSERT leaves only this helper; the calling test goes on with its other checks.
        ASSERT_NE(at, std::string::npos) << label << ": missing or out of order: " << line << "\n--- log:\n" << text;
        from = at + line.size();
    }
}

// A DirectDraw without the IDirectDraw4 interface.
class OldDirectDraw : public IDirectDraw {
public:
    // Starts at 1 for the reference that the creation hook hands to the application.
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** ppvObject) override
    {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Only counts and does not delete, because the object lives on the test's stack and its count
    // is read after the application has finished.
    ULONG Release() override { return --refs; }
    HRESULT GetDisplayMode(LPDDSURFACEDESC2) override { return DDERR_UNSUPPORTED; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DDERR_UNSUPPORTED; }
    HRESULT RestoreDisplayMode() override { return DDERR_UNSUPPORTED; }
};

// One start-up scenario. hooks must match the recorded hooks exactly, while lines need only appear
// in order unless whole is set. A nonzero exitStatus also means that m_bFatal must be set, and
// zero means that no ERROR may be in the log.
struct StartCase {
    const char* name;
    // Runs on a new application before Run, to plant the failure.
    std::function<void(TestApp&)> setup;
    std::vector<std::string> hooks;
    std::vector<std::string> lines;
    int exitStatus;
    int frames;
    bool whole = false;  // the lines are the whole log
};

}  // namespace

TEST(Startup, FailuresEndInTheRegularShutdownWithTheirLogLines)
{
    // Declared before the cases because their lambdas hold a reference to it.
    OldDirectDraw oldDirectDraw;
    // The cases fail at later and later steps, and the hooks show how far each got. Without a
    // matching z-buffer format, InitDeviceObjects is not reached and DeleteDeviceObjects is not
    // called. When InitDeviceObjects itself fails, DeleteDeviceObjects still runs. A quit during
    // scene init is no failure: the device is still set up and deleted, with 0 frames and status
    // 0. FinalCleanup ends each list.
    const std::vector<StartCase> cases = {
        { "no DirectDraw",
            [](TestApp& app) { app.createDirectDraw = [](IDirectDraw**) { return DDERR_NODIRECTDRAWHW; }; },
            { "FinalCleanup" },
            { "ERROR: can't create Direct Draw object", "ERROR: while one time scene initializing",
                "> =============Closing application ===============" },
            1, 0, true },
        { "no IDirectDraw4",
            [&oldDirectDraw](TestApp& app) {
                app.createDirectDraw = [&oldDirectDraw](IDirectDraw** pp) {
                    *pp = &oldDirectDraw;
                    return DD_OK;
                };
            },
            { "FinalCleanup" },
            { "ERROR: can't query IDirectDraw4 interface", "ERROR: while one time scene initializing",
                "> =============Closing application ===============" },
            1, 0, true },
        { "scene init fails", [](TestApp& app) { app.oneTimeResult = E_FAIL; }, { "OneTimeSceneInit", "FinalCleanup" },
            { "ERROR: while one time scene initializing", "> =============Closing application ===============" }, 1, 0,
            true },
        { "no z-buffer format with 32 stencil bits", [](TestApp& app) { app.m_nStencilBits = 32; },
            { "OneTimeSceneInit", "FinalCleanup" },
            { "> Device initializing...", "ERROR: can't enumerate Z-Buffer formats",
                "ERROR: while device initializing process", "> =============Closing application ===============",
                "> Device deleting...", "WARNING: Device not initialized. Trying to delete." },
            1, 0 },
        { "device objects fail", [](TestApp& app) { app.initObjectsResults = { E_FAIL }; },
            { "OneTimeSceneInit", "InitDeviceObjects", "DeleteDeviceObjects", "FinalCleanup" },
            { "> Device initializing... done", "ERROR: while device initializing process",
                "> =============Closing application ===============", "> Device deleting... done" },
            1, 0 },
        { "quit during scene init", [](TestApp& app) { app.onOneTimeSceneInit = [](TestApp& a) { a.m_bQuit = 1; }; },
            { "OneTimeSceneInit", "InitDeviceObjects", "DeleteDeviceObjects", "FinalCleanup" },
            { "> Device initializing... done", "> ========= Application rendering cycle ==========",
                "> =============Closing application ===============", "> Device deleting... done" },
            0, 0 },
    };
    // The expected lines starting with ">" are progress lines, which the log drops without the
    // switch.
    setenv("BRINEWAR_LOG", "1", 1);
    for (const StartCase& c : cases) {
        // A new application per case, so hooks, frames and flags do not carry over.
        TestApp app;
        c.setup(app);
        testing::internal::CaptureStderr();
        const int status = app.Run(nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.exitStatus) << c.name;
        EXPECT_EQ(app.m_bFatal != 0, c.exitStatus != 0) << c.name;
        EXPECT_EQ(app.hooks, c.hooks) << c.name;
        EXPECT_EQ(app.frames, c.frames) << c.name;
        ExpectLinesInOrder(log, c.lines, c.name);
        // Equality with the joined lines also rules out extra output, which the ordered search
        // above would let through.
        if (c.whole) {
            std::string all;
            for (const std::string& line : c.lines)
                all += line + "\n";
            EXPECT_EQ(log, all) << c.name;
        }
        if (c.exitStatus == 0) {
            EXPECT_EQ(log.find("ERROR"), std::string::npos) << c.name << "\n" << log;
        }
        // Run must have let go of both objects by the time it returns, after a failure as well as
        // after a normal quit.
        EXPECT_EQ(app.m_pDirectDraw, nullptr) << c.name;
        EXPECT_EQ(app.m_pRealDevice, nullptr) << c.name;
    }
    unsetenv("BRINEWAR_LOG");
    // One case hands this object out, so its count goes from 1 to 0. A missed release would leave
    // 1, and a double one would wrap the unsigned count.
    EXPECT_EQ(oldDirectDraw.refs, 0u) << "the DirectDraw object is released at the end";
}

// Without the switch only errors and warnings reach stderr.
TEST(Startup, ProgressLinesNeedTheLogSwitch)
{
    unsetenv("BRINEWAR_LOG");
    TestApp app;
    app.oneTimeResult = E_FAIL;
    testing::internal::CaptureStderr();
    app.Run(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // The same failure with the switch on also logs the "Closing application" line, as in the
    // "scene init fails" case. Here the error alone remains.
    EXPECT_EQ(log, "ERROR: while one time scene initializing\n");
}

// A delete that cannot leave exclusive mode keeps the window, but the device objects are gone: a
// second delete does not delete them again.
TEST(Shutdown, DeleteThatCannotLeaveExclusiveModeRunsTheDeleteHookOnce)
{
    FakeDirectDraw4 driver;
    TestApp app;
    // The application borrows this local driver, which refuses the cooperative level until
    // cooperativeResult is changed below.
    app.m_pDirectDraw4 = &driver;
    app.m_bFullScreen = 1;
    // Marks the device as set up, so the first delete has objects to delete and runs the hook.
    app.m_bReady = 1;
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5EA));  // no window of the layer
    app.m_hWnd = window;

    testing::internal::CaptureStderr();
    EXPECT_EQ(app.DeleteDevice(), DDERR_NOEXCLUSIVEMODE);
    // The first call has cleared the ready state but kept the window. This one therefore warns
    // that the device is not initialized, skips the hook and tries the cooperative level again.
    EXPECT_EQ(app.DeleteDevice(), DDERR_NOEXCLUSIVEMODE);
    const std::string log = testing::internal::GetCapturedStderr();
    // The first line comes from the first delete, the other two from the second.
    EXPECT_EQ(log,
        "WARNING: can't set normal cooperative level\n"
        "WARNING: Device not initialized. Trying to delete.\n"
        "WARNING: can't set normal cooperative level\n");
    EXPECT_EQ(app.Count("DeleteDeviceObjects"), 1);
    EXPECT_EQ(app.m_hWnd, window);

    driver.cooperativeResult = DD_OK;
    // Captured only to keep the third delete's output out of the test run; the text is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.DeleteDevice(), S_OK);
    testing::internal::GetCapturedStderr();
    // With the cooperative level accepted, the delete goes through to the end and the window
    // handle is cleared.
    EXPECT_EQ(app.m_hWnd, nullptr);
    // One attempt per delete: two refused and one accepted.
    EXPECT_EQ(driver.cooperativeCalls, 3);
    // Takes the borrowed driver back before the application is destroyed.
    app.m_pDirectDraw4 = nullptr;
}
