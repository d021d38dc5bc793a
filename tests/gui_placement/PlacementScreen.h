// The placement screen as the game shows it: an 800 x 600 headless display, the generated
// resources and settings from build/bin, the game object and the GUI system with the screen
// current and slid in. Input goes through the GUI system as the window's messages would; frames
// are drawn by the GUI system and read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework_media/TestDevice.h"
#include "Lum/controls/luplayfield.h"
#include "Lum/dialogs/dialogselectships.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

class PlacementScreen : public testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

protected:
    class Game : public CBrinewar {
    public:
        void UseExeDir(const std::string& dir) { m_strExeDir = dir; }
    };

    void SetUp() override;
    void TearDown() override;

    // One frame of the GUI system; its pixels land in `pixels`.
    void Render();
    // Writes the last frame under build/screens.
    void Save(const std::string& name) const;
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; }

    // Screen point of the centre of a field cell, as the field reads the pointer.
    POINT CellCentre(int x, int y) const;
    POINT CentreOf(const LUObject* object) const;
    // The edges of a field cell as the field draws it.
    RECT CellRect(int x, int y) const;

    void MoveTo(POINT p) { system->OnMouseMove(p.x, p.y, 0); }
    void Press(POINT p) {
        MoveTo(p);
        system->OnLButtonDown(p.x, p.y, 0);
    }
    void Release(POINT p) {
        MoveTo(p);
        system->OnLButtonUp(p.x, p.y, 0);
    }
    void Click(const LUObject* object) {
        Press(CentreOf(object));
        Release(CentreOf(object));
    }
    void RightClick(POINT p) {
        MoveTo(p);
        system->OnRButtonDown(p.x, p.y, 0);
        system->OnRButtonUp(p.x, p.y, 0);
    }
    // Drags the dock picture of that fleet index to the cell, with a frame drawn there, and
    // drops it.
    void DragFromDock(size_t index, int x, int y);
    // Picks up the ship by the cell, carries it to the other cell, with a frame drawn there, and
    // drops it.
    void MoveShip(int fromX, int fromY, int toX, int toY);
    LUObject* Dock(size_t index) const;
    LUObject* ChildWithCaption(const char* caption) const;

    std::unique_ptr<testing_device::Display> display;
    std::unique_ptr<Game> game;
    std::unique_ptr<LUSystem> system;
    LUDialogSelectShips* dialog = nullptr;
    LUPlayField* field = nullptr;
    std::vector<uint8_t> pixels;
};
