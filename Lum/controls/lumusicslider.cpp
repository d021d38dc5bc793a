/*
 * Passes the slider's position on as the music volume, but only during a drag; other value changes
 * leave the volume alone.
 */
#include "Lum/controls/lumusicslider.h"

#include "Lum/controls/luaudioservices.h"

LUMusicSlider::LUMusicSlider(int32_t id, const RECT& rect, LUObject* parent) : LUSlider(id, rect, parent) {}

LUMusicSlider::~LUMusicSlider() = default;

void LUMusicSlider::SetValue(int v) {
    LUSlider::SetValue(v);
    if (!m_bDragging) return;
    // Uses m_nValue as the base class left it, not the raw argument.
    if (LUAudioServices* audio = LUAudioServices::Current()) audio->SetMusicVolume(float(Fraction(m_nValue)));
}
