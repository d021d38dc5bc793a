// The guest's wait for the host to start: the host's name, and Cancel to leave the session.
#pragma once

#include "Lum/dialogs/dialognetwork.h"

class LUEdit;

class LUDialogWaitServer : public LUDialogNetwork {
public:
    enum { ID_CANCEL = 0 };

    LUDialogWaitServer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogWaitServer() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    // Shows the name of the host just joined.
    void OnActivate() override;

    void Cancel();

    LUEdit* GetServerField() const { return m_pServer; }

protected:
    bool OnEscape() override;

private:
    LUEdit* m_pServer = nullptr;
};
