// The host's wait for a guest: the joined player's name, Drop player to send that player away,
// Start game to accept the player and go on to the nation screen, Cancel to close the session.
#pragma once

#include "Lum/dialogs/dialognetwork.h"

class LUButton;
class LUEdit;

class LUDialogWaitPlayer : public LUDialogNetwork {
public:
    enum { ID_CANCEL = 0, ID_DROP = 29, ID_START = 30 };

    LUDialogWaitPlayer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogWaitPlayer() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    // No one has joined yet.
    void OnNotify() override;

    // The player who joined (empty: the player left); Drop player and Start game only with one.
    void SetJoinedPlayer(const std::string& name);
    void Cancel();
    void DropPlayer();

    LUEdit* GetPlayerField() const { return m_pPlayer; }
    LUButton* GetDropButton() const { return m_pDrop; }
    LUButton* GetStartButton() const { return m_pStart; }

protected:
    bool OnEscape() override;

private:
    void UpdateButtons();

    LUEdit* m_pPlayer = nullptr;
    LUButton* m_pDrop = nullptr;
    LUButton* m_pStart = nullptr;
};
