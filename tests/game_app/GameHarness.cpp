/*
 * Runs the game with its own loop and hooks, and uses the end of each RenderFrame to advance a
 * script of steps. Steps queue window messages, which the game handles after the step has
 * returned, so the effect of an input is checked in a later step. The overridden hooks note their
 * name and then pass the call to CBrinewar, leaving the game's behaviour as it is. Device calls go
 * into a separate list, and only while recordDevice is set.
 */
#include "GameHarness.h"

#include <memory>

#include "Lum/lucontainer.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

GameHarness::GameHarness(const std::string& exeDir) : m_strHarnessExeDir(exeDir) {}

GameHarness::Step GameHarness::After(const std::string& name, int frames, std::function<void(GameHarness&)> act)
{
    // The start frame lives on the heap because std::function copies its closure and all copies
    // must share one count. It is set on the step's first run: with frames 10 and a first run at
    // frame 42, act runs at frame 52. The step keeps the default limit of 600 frames, so a longer
    // wait than that counts as failed. The count is not reset, so each wait needs a step of its
    // own.
    auto start = std::make_shared<int>(-1);
    return {name, [=](GameHarness& g) {
                if (*start < 0)
                    *start = g.frames;
                if (g.frames - *start < frames)
                    return false;
                act(g);
                return true;
            }};
}

GameHarness::Step GameHarness::StartBattle(int playerNation, int opponentNation)
{
    return {"a battle", [=](GameHarness& g) {
                g.StartGame(true, nullptr, nullptr, playerNation, opponentNation);
                return true;
            }};
}

// Blocks until the game has closed. Only the script's state is reset; events, frames and the
// recorded device calls carry on from before.
int GameHarness::Play(std::vector<Step> steps)
{
    m_Steps = std::move(steps);
    m_nStep = 0;
    m_nStepFrames = 0;
    m_strFailed.clear();
    return Run(GetModuleHandleA(nullptr));
}

int GameHarness::CurrentDialog() const
{
    // A current container that is not a LUDialog fails the cast and gives -1, the same as having
    // no menu system.
    const LUDialog* dialog = m_pLUSystem ? dynamic_cast<const LUDialog*>(m_pLUSystem->GetCurrent()) : nullptr;
    return dialog ? dialog->m_nDialogId : -1;
}

bool GameHarness::DialogSettled(int id) const
{
    const LUContainer* current = m_pLUSystem ? m_pLUSystem->GetCurrent() : nullptr;
    // The id comparison must come first: a match with a real dialog id proves that current is not
    // null before it is read.
    return CurrentDialog() == id && current->GetSlideX() == 0.0f && current->GetSlideY() == 0.0f &&
        current->GetShown() == 1;
}

// Posting only queues the message, so a step sees no result of it before it returns. Messages
// posted in one step keep their order.
void GameHarness::Post(UINT msg, WPARAM wParam, LPARAM lParam) { PostMessageA(m_hWnd, msg, wParam, lParam); }

void GameHarness::MoveTo(int x, int y) { Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

void GameHarness::LeftDown(int x, int y)
{
    // The move goes first so that whatever lies under the point has seen the pointer arrive before
    // the button goes down.
    MoveTo(x, y);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void GameHarness::LeftUp(int x, int y) { Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

void GameHarness::Click(int x, int y)
{
    LeftDown(x, y);
    LeftUp(x, y);
}

void GameHarness::RightDown(int x, int y)
{
    MoveTo(x, y);
    Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
}

void GameHarness::RightUp(int x, int y) { Post(WM_RBUTTONUP, 0, MAKELPARAM(x, y)); }

void GameHarness::Key(WPARAM vk)
{
    Post(WM_KEYDOWN, vk, 1);
    Post(WM_KEYUP, vk, 1);
}

void GameHarness::Type(const std::string& text)
{
    for (char ch : text)
        Post(WM_CHAR, static_cast<unsigned char>(ch), 1);
}

// Scales and cuts off the fraction: on a screen 800 pixels wide, 512 becomes 400.
int GameHarness::DesignX(int x) const { return static_cast<int>(x * static_cast<float>(m_nWidth) / 1024.0f); }

int GameHarness::DesignY(int y) const { return static_cast<int>(y * static_cast<float>(m_nHeight) / 768.0f); }

void GameHarness::Click(const DesignPoint& p) { Click(DesignX(p.x), DesignY(p.y)); }

void GameHarness::DragTo(const DesignPoint& from, const DesignPoint& to)
{
    const int x0 = DesignX(from.x), y0 = DesignY(from.y), x1 = DesignX(to.x), y1 = DesignY(to.y);
    LeftDown(x0, y0);
    // Multiplying before dividing keeps the steps even and makes the tenth land exactly on the
    // target: from 0 to 25 the moves go to 2, 5, 7 and so on up to 25. The button stays down until
    // the caller posts LeftUp.
    for (int i = 1; i <= 10; ++i)
        MoveTo(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
}

void GameHarness::LeftUp(const DesignPoint& p) { LeftUp(DesignX(p.x), DesignY(p.y)); }

bool GameHarness::ReadBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba)
{
    return PlatformReadSurfacePixels(GetBackBuffer(), width, height, rgba);
}

bool GameHarness::SaveBackBuffer(const std::string& path)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!ReadBackBuffer(&width, &height, &rgba))
        return false;
    // The screen never shows the back buffer's alpha (the sea and the effects leave it anything).
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return PlatformWritePng(path, width, height, rgba);
}

uint32_t GameHarness::PixelAt(int x, int y)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The failure value cannot be mistaken for a colour, whose top byte is zero. Each call reads
    // the whole back buffer, so use ReadBackBuffer to examine many pixels.
    if (!ReadBackBuffer(&width, &height, &rgba) || x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFFu;
    // Rows follow each other without gaps, four bytes a pixel: in a width of 800, (2, 1) starts at
    // byte 3208.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

int GameHarness::ModeId(DWORD width, DWORD height, DWORD bits) const
{
    const std::vector<VideoMode> modes = GameSettings::ModesOf(m_DeviceEnumerator);
    // The id is the position in the list of modes, and the first match wins.
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].width == width && modes[i].height == height && modes[i].bits == bits)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> GameHarness::EventsSince(size_t mark) const
{
    // The mark must come from this harness's Mark(), as one beyond the end of events would give an
    // invalid range.
    return std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(mark), events.end());
}

void GameHarness::FindExeDir()
{
    if (m_strHarnessExeDir.empty())
        CBrinewar::FindExeDir();
    else
        m_strExeDir = m_strHarnessExeDir;
}

HRESULT GameHarness::OneTimeSceneInit()
{
    events.push_back("OneTimeSceneInit");
    return CBrinewar::OneTimeSceneInit();
}

HRESULT GameHarness::InitDeviceObjects()
{
    events.push_back("InitDeviceObjects");
    if (recordDevice)
        deviceCalls.push_back("InitDeviceObjects");
    // The names are keyed by pointers of the old device, and a new texture could reuse such an
    // address, so they are dropped here and on deletion.
    m_TextureNames.clear();
    return CBrinewar::InitDeviceObjects();
}

HRESULT GameHarness::RestoreDeviceObjects()
{
    events.push_back("RestoreDeviceObjects");
    return CBrinewar::RestoreDeviceObjects();
}

HRESULT GameHarness::DeleteDeviceObjects()
{
    events.push_back("DeleteDeviceObjects");
    if (recordDevice)
        deviceCalls.push_back("DeleteDeviceObjects");
    m_TextureNames.clear();
    return CBrinewar::DeleteDeviceObjects();
}

HRESULT GameHarness::FinalCleanup()
{
    events.push_back("FinalCleanup");
    return CBrinewar::FinalCleanup();
}

HRESULT GameHarness::RenderFrame()
{
    if (recordDevice)
        deviceCalls.push_back("frame");
    // The frame is drawn before anything else, so onFrame and the step find it complete in the
    // back buffer.
    HRESULT hr = CBrinewar::RenderFrame();
    ++frames;
    if (onFrame)
        onFrame(*this);
    // m_nStep one past the count of steps means that closing has been asked for. Both paths that
    // post WM_CLOSE set it so, and the frames still drawn until the game ends do not post it
    // again.
    if (m_bQuit || m_nStep > m_Steps.size())
        return hr;
    // The close is posted one frame after the last step succeeded, behind any messages that step
    // queued.
    if (m_nStep == m_Steps.size()) {
        ++m_nStep;
        Post(WM_CLOSE);
        return hr;
    }
    Step& step = m_Steps[m_nStep];
    if (step.run(*this)) {
        ++m_nStep;
        m_nStepFrames = 0;
    } else if (++m_nStepFrames > step.maxFrames) {
        m_strFailed = step.name;
        m_nStep = m_Steps.size() + 1;
        Post(WM_CLOSE);
    }
    return hr;
}

void GameHarness::PlayCue(const std::string& name, bool loop)
{
    events.push_back("cue " + name);
    CBrinewar::PlayCue(name, loop);
}

void GameHarness::EnterMenuAudio()
{
    events.push_back("menu audio");
    CBrinewar::EnterMenuAudio();
}

void GameHarness::EnterGameAudio()
{
    events.push_back("game audio");
    CBrinewar::EnterGameAudio();
}

void GameHarness::StopGameAudio()
{
    events.push_back("stop game audio");
    CBrinewar::StopGameAudio();
}

std::string GameHarness::TextureName(const void* textureOrSurface)
{
    if (textureOrSurface == nullptr)
        return "none";
    if (textureOrSurface == m_pBackBuffer)
        return "back";
    // Filled at the first question for a name, when the device's textures can be looked up, and
    // kept until the device objects change.
    if (m_TextureNames.empty()) {
        std::vector<std::string> names = {"render"};
        for (const TextureEntry& entry : TextureTable::Entries())
            names.push_back(entry.name);
        for (const std::string& name : names) {
            // Texture and surface get the same name, so a render target and a later draw with its
            // texture can be matched in the record.
            m_TextureNames[m_TexManager.GetTexture(name.c_str())] = name;
            m_TextureNames[m_TexManager.GetSurface(name.c_str())] = name;
        }
        // Names whose lookup gave null would share one entry under the null key, which names
        // nothing.
        m_TextureNames.erase(nullptr);
    }
    auto found = m_TextureNames.find(textureOrSurface);
    return found == m_TextureNames.end() ? "?" : found->second;
}

HRESULT GameHarness::BeginScene()
{
    if (recordDevice)
        deviceCalls.push_back("BeginScene");
    return CBrinewar::BeginScene();
}

HRESULT GameHarness::EndScene()
{
    if (recordDevice)
        deviceCalls.push_back("EndScene");
    return CBrinewar::EndScene();
}

HRESULT GameHarness::SetRenderTarget(IDirectDrawSurface4* surface, DWORD flags)
{
    if (recordDevice)
        deviceCalls.push_back("target " + TextureName(surface));
    return CBrinewar::SetRenderTarget(surface, flags);
}

HRESULT GameHarness::SetTexture(DWORD stage, IDirect3DTexture2* texture)
{
    // Only stage 0 is remembered, because a draw is recorded with a single texture name.
    if (recordDevice && stage == 0)
        m_strStage0 = TextureName(texture);
    return CBrinewar::SetTexture(stage, texture);
}

HRESULT GameHarness::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags)
{
    if (recordDevice)
        deviceCalls.push_back("draw " + m_strStage0 + " " + std::to_string(fvf) + " " + std::to_string(count));
    return CBrinewar::DrawPrimitive(type, fvf, vertices, count, flags);
}

HRESULT GameHarness::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
    LPWORD indices, DWORD indexCount, DWORD flags)
{
    // The number recorded is of indices, where DrawPrimitive records vertices: a quad of two
    // indexed triangles ends in 6.
    if (recordDevice)
        deviceCalls.push_back("draw " + m_strStage0 + " " + std::to_string(fvf) + " " + std::to_string(indexCount));
    return CBrinewar::DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount, flags);
}

HRESULT GameHarness::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (recordDevice && state == D3DTRANSFORMSTATE_VIEW && matrix) {
        // The index is taken before the matrix is added, so the first entry is "view 0" and refers
        // to views[0]. The matrix is copied, since the caller may change its own afterwards.
        deviceCalls.push_back("view " + std::to_string(views.size()));
        views.push_back(*matrix);
    }
    return CBrinewar::SetTransform(state, matrix);
}
