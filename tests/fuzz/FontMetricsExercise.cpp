// The `.sz` font metrics: the bytes as a metrics file, then every character measured and laid
// out as the GUI draws text.
#include <cmath>
#include <string>
#include <vector>

#include "Exercise.h"
#include "Lum/lufont.h"

void ExerciseSetUp() {}

size_t Exercise(const uint8_t* data, size_t size) {
    LUFont font("menu\\font.dds", "menu\\font.dds.sz", 0.8f, 0.78125f);
    if (FAILED(font.ReadMetrics(data, size))) return 0;
    std::string text;
    for (int c = 1; c < 256; ++c) text += char(c);
    std::vector<D3DTLVERTEX> vertices(LUFont::kMaxChars * 6);
    const uint32_t flags[] = {0, LUFont::ALIGN_CENTRE | LUFont::ALIGN_VCENTRE, LUFont::ALIGN_RIGHT};
    size_t built = 0;
    for (uint32_t f : flags) {
        const uint32_t count = font.BuildVertices(10.0f, 20.0f, text.c_str(), f, 0xFFFFFFFF, vertices.data());
        ExerciseCheck(count <= vertices.size(), "more vertices than the buffer holds");
        built += count;
    }
    volatile float sink = font.GetTextWidth(text.c_str()) + font.GetTextHeight(nullptr);
    (void)sink;
    return built / 6;
}
