// The lobby object: only its address builders are needed.
#include <atomic>

#include "platform/dplay.h"
#include "platform/dplay_address.h"

namespace {

// Counted by reference and created with one reference, which belongs to the caller of
// DirectPlayLobbyCreateA. It keeps no state besides the count, so both address calls simply pass
// their arguments on.
class DirectPlayLobby final : public IDirectPlayLobby3A {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        AddRef();
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return ++m_Refs; }
    ULONG Release() override {
        ULONG left = --m_Refs;
        // The object may be gone after this, which is why the count was copied into left first.
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateAddress(REFGUID serviceProvider, REFGUID dataType, LPCVOID data, DWORD dataSize,
                          LPVOID address, LPDWORD addressSize) override {
        // The elements only borrow the caller's memory for this one call. The casts drop const
        // because lpData is a plain pointer, yet the writer just copies from it.
        DPCOMPOUNDADDRESSELEMENT elements[2] = {
            {DPAID_ServiceProvider, sizeof(GUID), const_cast<GUID*>(&serviceProvider)},
            {dataType, dataSize, const_cast<void*>(data)}};
        return dplay::WriteCompoundAddress(elements, 2, address, addressSize);
    }

    HRESULT CreateCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT elements, DWORD count, LPVOID address,
                                  LPDWORD addressSize) override {
        return dplay::WriteCompoundAddress(elements, count, address, addressSize);
    }

private:
    std::atomic<ULONG> m_Refs{1};
};

}  // namespace

HRESULT DirectPlayLobbyCreateA(LPDIRECTPLAYLOBBY3A* lobby) {
    if (!lobby) return DPERR_INVALIDPARAMS;
    *lobby = new DirectPlayLobby();
    return DP_OK;
}
