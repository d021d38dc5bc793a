// A bar frame cut short on one or both ends (cut in design pixels); draws only its skin.
#pragma once

#include "Lum/controls/lustatic.h"

class LUStaticWithFixedBordersTruncated : public LUStatic {
public:
    LUStaticWithFixedBordersTruncated(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                                      int32_t mode, float uOffset, int32_t cut);

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;

private:
    // As constructed; the shape made from them does the drawing.
    [[maybe_unused]] int32_t m_nMode;
    [[maybe_unused]] float m_fUOffset;
    [[maybe_unused]] int32_t m_nCut;
};
