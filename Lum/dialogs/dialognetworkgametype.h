// The server list of a network game: the open sessions of the game on the network, Refresh to ask
// again, Connect to join the chosen one, Create to host one, Cancel back to the new-game screen.
#pragma once

#include <memory>

#include "Lum/dialogs/dialognetwork.h"

class LUButton;
class LUListBox;
class LUMShapeWithFixedBorders4Side;

class LUDialogNetworkGameType : public LUDialogNetwork {
public:
    enum { ID_CANCEL = 0, ID_REFRESH = 2, ID_UP = 17, ID_DOWN = 18, ID_CONNECT = 27, ID_CREATE = 28 };

    LUDialogNetworkGameType(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogNetworkGameType() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    // Every showing asks the network again.
    void OnActivate() override;

    // One row "name - players(most)" per session heard of, the first one chosen; Connect only
    // with a row to connect to.
    void FillServerList();
    // Joins the chosen session and waits for its host; stays here when the join fails.
    void ConnectSelected();

    LUListBox* GetList() const { return m_pList; }
    LUButton* GetConnectButton() const { return m_pConnect; }

protected:
    bool OnEscape() override;

private:
    LUListBox* m_pList = nullptr;
    LUButton* m_pConnect = nullptr;
    std::unique_ptr<LUMShapeWithFixedBorders4Side> m_pScrollBar;
};
