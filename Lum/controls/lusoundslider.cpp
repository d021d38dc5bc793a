/*
 * Watches each value set during a drag and, when it meets a twentieth of the range, sets the
 * volume first so that the cue follows the change. Values set outside a drag make no sound.
 */
#include "Lum/controls/lusoundslider.h"

#include <cmath>

#include "Lum/controls/luaudioservices.h"

LUSoundSlider::LUSoundSlider(int32_t id, const RECT& rect, LUObject* parent, const std::string& previewCue)
    : LUSlider(id, rect, parent), m_PreviewCue(previewCue) {}

LUSoundSlider::~LUSoundSlider() = default;

void LUSoundSlider::SetValue(int v) {
    const int old = m_nValue;
    LUSlider::SetValue(v);
    if (!m_bDragging || m_nValue == old) return;
    // In twentieths, multiplied before dividing so that a value on a twentieth lands on it exactly.
    const double range = double(m_nMaximum - m_nMinimum);
    const double o = double(old) * 20.0 / range;
    const double n = double(m_nValue) * 20.0 / range;
    // With a range of 1000 a twentieth is 50: 40 to 60 gives 0.8 to 1.2 and crosses 1, while 51 to
    // 60 does not. Leaving a mark counts as well as reaching it.
    const bool crossed = n > o ? std::ceil(o) <= std::floor(n) : std::floor(o) >= std::ceil(n);
    if (!crossed) return;
    if (LUAudioServices* audio = LUAudioServices::Current()) audio->SetEffectsVolume(float(Fraction(m_nValue)));
    if (LUHost* host = LUHost::Current()) host->PlayCue(m_PreviewCue.c_str());
}
