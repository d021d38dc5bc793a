// The record a child hands its parent, and the event codes it carries.
#pragma once

#include <cstdint>

enum LUEvent : int32_t {
    LUEVT_MOUSEENTER = 1,
    LUEVT_MOUSELEAVE = 2,
    LUEVT_CLICK = 3,
    LUEVT_PRESS = 4,
    LUEVT_CHANGE = 5,
    LUEVT_THUMBGRAB = 6,
    LUEVT_SELCHANGE = 7,
};

struct LUMessage {
    int32_t parentId;  // 0 when the GUI system posts it
    int32_t senderId;
    int32_t event;
    int32_t param1;
    int32_t param2;  // presses and moves: y in the high 16 bits, x in the low 16
};
