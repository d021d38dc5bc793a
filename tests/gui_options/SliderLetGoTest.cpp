// A volume thumb held while Esc closes the options, the button let go on the main menu: back on
// the options the thumb no longer follows the pointer.
#include <gtest/gtest.h>

#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/lustatic.h"
#include "Lum/dialogs/dialogoptions.h"
#include "MenuScreens.h"

namespace {

TEST_F(MenuScreens, AVolumeThumbHeldThroughEscIsLetGoWithTheScreen) {
    Show(DLG_OPTIONS);
    auto* options = static_cast<LUDialogOptions*>(system.GetCurrent());
    LUSlider* slider = options->GetMusicSlider();
    const RECT thumb = slider->GetThumb()->GetRect();
    system.OnLButtonDown(thumb.left + 2, thumb.top + 2, 0);
    system.OnMouseMove(thumb.left - 40, thumb.top + 2, 0);
    ASSERT_TRUE(slider->IsDragging());

    system.OnChar(27);
    for (int i = 0; i < 300 && system.GetCurrent() == options; ++i) Frames(1);
    ASSERT_NE(system.GetCurrent(), options);
    system.OnMouseMove(5, 5, 0);
    system.OnLButtonUp(5, 5, 0);  // on the main menu

    Show(DLG_OPTIONS);
    Settle();
    const int value = slider->GetValue();
    system.OnMouseMove(thumb.left + 60, thumb.top + 2, 0);
    Frames(1);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(options->GetCapture(), nullptr);
    EXPECT_EQ(slider->GetValue(), value) << "the volume stays with no button held";
}

}  // namespace
