// A device whose results are scripted and whose calls are recorded, for the rules that the real
// device cannot be made to show (positive success codes, failures on demand, failed reads).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d.h"

// Stands in for a Direct3D device by sending its device methods through Next, which records the
// method name and returns the next scripted result. The render state and texture stage state
// methods also keep values in maps, so a value that was set can be read back; the other methods
// ignore their arguments. A test fills script before the calls it wants to steer, then looks at
// calls and the maps. Results are handed out in call order, whichever method asks.
class FakeDevice : public IDirect3DDevice3 {
public:
    // One queue serves the whole device, so an extra call by the tested code takes the result
    // meant for a later one.
    std::deque<HRESULT> script;  // results of the next calls; D3D_OK once it runs out
    std::vector<std::string> calls;  // method names in call order
    // Open to tests, which can preset or inspect a value without adding to calls or using up a
    // scripted result.
    std::map<DWORD, DWORD> renderStates;
    std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;  // (stage, type) -> value

    // Compares whole names, so "DrawPrimitive" does not count calls of DrawPrimitiveVB. Failed
    // calls count too.
    int Calls(const std::string& method) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == method;
        return n;
    }

    // Neither recorded nor scripted, like AddRef and Release below, so reference handling in the
    // tested code does not disturb the script.
    HRESULT QueryInterface(REFIID, void** ppvObject) override
    {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    // The count is constant and nothing is deleted: the object belongs to the test that made it.
    ULONG Release() override { return 1; }

    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD lpValue) override
    {
        HRESULT hr = Next("GetRenderState");
        // Tests the sign, not equality with D3D_OK, so a positive success code such as 1 still
        // delivers the value. On failure *lpValue keeps what the caller had in it. A state that
        // was never set reads as 0, because the map's operator[] creates the entry.
        if (hr >= 0)
            *lpValue = renderStates[state];
        return hr;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) override
    {
        HRESULT hr = Next("SetRenderState");
        // A failed call leaves the old value in place. With script { E_FAIL, 1 }, a first set of a
        // state to 5 fails and stores nothing; the second returns 1 and stores 5.
        if (hr >= 0)
            renderStates[state] = dwValue;
        return hr;
    }
    HRESULT GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, LPDWORD lpValue) override
    {
        HRESULT hr = Next("GetTextureStageState");
        // Stage and type together form the key, so the same type on stages 0 and 1 holds separate
        // values. Failure and unset entries behave as in GetRenderState.
        if (hr >= 0)
            *lpValue = stageStates[{ dwStage, type }];
        return hr;
    }
    HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue) override
    {
        HRESULT hr = Next("SetTextureStageState");
        // Same rule as SetRenderState: any non-negative result stores the value.
        if (hr >= 0)
            stageStates[{ dwStage, type }] = dwValue;
        return hr;
    }

    // From here on a method only records its name and returns a result. Output parameters stay
    // unwritten even on success, so a caller that reads a description after GetCaps sees its own
    // earlier contents.
    HRESULT GetCaps(LPD3DDEVICEDESC, LPD3DDEVICEDESC) override { return Next("GetCaps"); }
    HRESULT GetStats(LPD3DSTATS) override { return Next("GetStats"); }
    HRESULT AddViewport(IDirect3DViewport3*) override { return Next("AddViewport"); }
    HRESULT DeleteViewport(IDirect3DViewport3*) override { return Next("DeleteViewport"); }
    HRESULT NextViewport(IDirect3DViewport3*, IDirect3DViewport3**, DWORD) override { return Next("NextViewport"); }
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return Next("EnumTextureFormats"); }
    HRESULT BeginScene() override { return Next("BeginScene"); }
    HRESULT EndScene() override { return Next("EndScene"); }
    // Success does not fill in the interface pointer; the same goes for GetCurrentViewport,
    // GetRenderTarget and GetTexture. Code that uses the pointer afterwards needs it initialised
    // beforehand.
    HRESULT GetDirect3D(IDirect3D3**) override { return Next("GetDirect3D"); }
    HRESULT SetCurrentViewport(IDirect3DViewport3*) override { return Next("SetCurrentViewport"); }
    HRESULT GetCurrentViewport(IDirect3DViewport3**) override { return Next("GetCurrentViewport"); }
    HRESULT SetRenderTarget(IDirectDrawSurface4*, DWORD) override { return Next("SetRenderTarget"); }
    HRESULT GetRenderTarget(IDirectDrawSurface4**) override { return Next("GetRenderTarget"); }
    HRESULT Begin(D3DPRIMITIVETYPE, DWORD, DWORD) override { return Next("Begin"); }
    HRESULT BeginIndexed(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override { return Next("BeginIndexed"); }
    HRESULT Vertex(LPVOID) override { return Next("Vertex"); }
    HRESULT Index(WORD) override { return Next("Index"); }
    HRESULT End(DWORD) override { return Next("End"); }
    HRESULT GetLightState(D3DLIGHTSTATETYPE, LPDWORD) override { return Next("GetLightState"); }
    HRESULT SetLightState(D3DLIGHTSTATETYPE, DWORD) override { return Next("SetLightState"); }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return Next("SetTransform"); }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return Next("GetTransform"); }
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return Next("MultiplyTransform"); }
    // Vertex data is not looked at in this or the other draw methods, so null or dummy pointers do
    // no harm here.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override { return Next("DrawPrimitive"); }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, LPWORD, DWORD, DWORD) override
    {
        return Next("DrawIndexedPrimitive");
    }
    HRESULT SetClipStatus(LPD3DCLIPSTATUS) override { return Next("SetClipStatus"); }
    HRESULT GetClipStatus(LPD3DCLIPSTATUS) override { return Next("GetClipStatus"); }
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, DWORD) override
    {
        return Next("DrawPrimitiveStrided");
    }
    HRESULT DrawIndexedPrimitiveStrided(
        D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, LPWORD, DWORD, DWORD) override
    {
        return Next("DrawIndexedPrimitiveStrided");
    }
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer*, DWORD, DWORD, DWORD) override
    {
        return Next("DrawPrimitiveVB");
    }
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer*, LPWORD, DWORD, DWORD) override
    {
        return Next("DrawIndexedPrimitiveVB");
    }
    // The visibility results are not written, whatever the return value.
    HRESULT ComputeSphereVisibility(LPD3DVECTOR, LPD3DVALUE, DWORD, DWORD, LPDWORD) override
    {
        return Next("ComputeSphereVisibility");
    }
    HRESULT GetTexture(DWORD, IDirect3DTexture2**) override { return Next("GetTexture"); }
    HRESULT SetTexture(DWORD, IDirect3DTexture2*) override { return Next("SetTexture"); }
    HRESULT ValidateDevice(LPDWORD) override { return Next("ValidateDevice"); }

private:
    // The name must match the method's own spelling, since Calls and comparisons with calls rely
    // on that text.
    HRESULT Next(const char* method)
    {
        // Recorded before the result is chosen, so a call scripted to fail still shows up, in its
        // place in the order.
        calls.push_back(method);
        // An empty script means success, so a test lists results only up to the last call it cares
        // about. To fail just the third call it needs two D3D_OK entries first.
        if (script.empty())
            return D3D_OK;
        // Copied before pop_front, which destroys the element that front refers to.
        HRESULT hr = script.front();
        script.pop_front();
        return hr;
    }
};
