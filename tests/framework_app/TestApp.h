// A derived application for the tests: records its hooks and runs a script of frames headless.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/CDX6App.h"

class TestApp : public CDX6App {
public:
    TestApp()
    {
        m_nWidth = 640;
        m_nHeight = 480;
    }

    std::vector<std::string> hooks;  // hook names in call order
    int frames = 0;  // RenderFrame calls
    HRESULT oneTimeResult = S_OK;
    std::deque<HRESULT> initObjectsResults;  // results of the next InitDeviceObjects calls; S_OK after
    std::function<void(TestApp&)> onOneTimeSceneInit;
    std::function<void(TestApp&)> onFrame;  // runs in every RenderFrame after the clear
    HRESULT frameResult = S_OK;             // what RenderFrame returns
    D3DCOLOR clearColour = RGB_MAKE(0, 0, 255);
    std::vector<UINT> messages;  // messages seen by the derived window procedure
    std::function<HRESULT(IDirectDraw**)> createDirectDraw;  // in place of the display driver's

    HRESULT OneTimeSceneInit() override
    {
        hooks.push_back("OneTimeSceneInit");
        if (onOneTimeSceneInit)
            onOneTimeSceneInit(*this);
        return oneTimeResult;
    }
    HRESULT InitDeviceObjects() override
    {
        hooks.push_back("InitDeviceObjects");
        if (initObjectsResults.empty())
            return S_OK;
        HRESULT hr = initObjectsResults.front();
        initObjectsResults.pop_front();
        return hr;
    }
    HRESULT RestoreDeviceObjects() override
    {
        hooks.push_back("RestoreDeviceObjects");
        return S_OK;
    }
    HRESULT DeleteDeviceObjects() override
    {
        hooks.push_back("DeleteDeviceObjects");
        return S_OK;
    }
    HRESULT FinalCleanup() override
    {
        hooks.push_back("FinalCleanup");
        return S_OK;
    }
    HRESULT RenderFrame() override
    {
        ++frames;
        D3DRECT whole = { 0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight) };
        m_pViewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
        if (onFrame)
            onFrame(*this);
        return frameResult;
    }
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(uMsg);
        return CDX6App::WndProc(hWnd, uMsg, wParam, lParam);
    }

    HRESULT CreateDirectDraw(IDirectDraw** ppDirectDraw) override
    {
        return createDirectDraw ? createDirectDraw(ppDirectDraw) : CDX6App::CreateDirectDraw(ppDirectDraw);
    }

    int Count(const std::string& hook) const
    {
        int n = 0;
        for (const std::string& h : hooks)
            n += h == hook;
        return n;
    }
};
