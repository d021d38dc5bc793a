// The name of a session to host: Next hosts it and waits for a player, Back returns to the list.
#pragma once

#include "Lum/dialogs/dialognetwork.h"

class LUButton;
class LUEdit;

class LUDialogCreateServer : public LUDialogNetwork {
public:
    enum { ID_BACK = 0, ID_NEXT = 1 };

    LUDialogCreateServer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogCreateServer() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // Hosts the session under the typed name and goes on to wait; stays here when hosting fails.
    void Submit();

    LUEdit* GetNameEdit() const { return m_pName; }
    LUButton* GetNextButton() const { return m_pNext; }

protected:
    bool OnEscape() override;
    void OnOtherChar() override;

private:
    LUEdit* m_pName = nullptr;
    LUButton* m_pNext = nullptr;
};
