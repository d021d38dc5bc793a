// A bar frame cut short on one or both ends (cut in design pixels); draws only its skin.
#pragma once

#include "Lum/controls/lustatic.h"

class LUStaticWithFixedBordersTruncated : public LUStatic {
public:
    LUStaticWithFixedBordersTruncated(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                                      int32_t mode, float uOffset, int32_t cut);

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;

private:
    int32_t m_nMode;
    float m_fUOffset;
    int32_t m_nCut;
};
