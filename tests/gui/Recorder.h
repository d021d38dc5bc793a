// A dialog for the control tests that keeps every message its children send it.
#pragma once

#include <vector>

#include "Lum/lucontainer.h"

class Recorder : public LUContainer {
public:
    explicit Recorder(int32_t id, RECT rect = RECT{0, 0, 800, 600}) : LUContainer(id, "", rect, nullptr) {}
    bool OnCommand(const LUMessage* m) override {
        heard.push_back(*m);
        return true;
    }
    std::vector<LUMessage> heard;
};
