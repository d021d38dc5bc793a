// The name entry: which characters it takes, the width limit, Backspace and the blinking caret.
#include <gtest/gtest.h>

#include <string>

#include "TextHost.h"
#include "Lum/controls/luedit.h"

namespace {

// Feeds characters, times and focus changes to an LUEdit and reads the effect back through GetText
// or the texts the host records on Draw. The host is declared before the edit, so it is there when
// the edit is constructed and outlives it. SetUp sets the width to 1000 after both exist, which
// makes limits and positions given as fractions of the width easy to work out.
class Edit : public testing::Test {
protected:
    void SetUp() override { host.width = 1000; }
    TextHost host;
    LUEdit edit{3, "", RECT{100, 200, 400, 240}, nullptr};
};

TEST_F(Edit, CharacterRule) {
    struct Case {
        char ch;
        bool taken;
    } cases[] = {
        {' ', false},  {char(31), false}, {char(0), false},  {'\t', false}, {char(128), false},
        {char(0xE9), false}, {char(0xFF), false}, {'!', true},  {'a', true},   {'~', true},  {char(127), true},
    };
    for (const Case& c : cases) {
        // Resetting to x keeps the cases independent. They put the accepted range at 33 to 127:
        // the space is refused although it prints, and 127 is taken.
        edit.SetText("x");
        EXPECT_FALSE(edit.OnChar(c.ch)) << "the dialog must see every character";
        EXPECT_EQ(edit.GetText(), c.taken ? std::string("x") + c.ch : "x") << int(static_cast<unsigned char>(c.ch));
    }
}

TEST_F(Edit, BackspaceRemovesTheLastCharacterAndNothingOnEmpty) {
    EXPECT_FALSE(edit.OnChar(8));
    EXPECT_EQ(edit.GetText(), "");
    edit.SetText("ab");
    EXPECT_FALSE(edit.OnChar(8));
    EXPECT_EQ(edit.GetText(), "a");
}

TEST_F(Edit, WidthWithCaretStaysBelowTheLimit) {
    // 0.27 of 1000 px is 270: text + character + "_" of 26 characters (260) fits, 27 (270) does not.
    edit.SetText(std::string(24, 'a'));
    edit.OnChar('b');
    EXPECT_EQ(edit.GetText().size(), 25u);
    edit.OnChar('c');
    EXPECT_EQ(edit.GetText().size(), 25u) << "an exactly equal width is refused";
    edit.OnChar(8);
    edit.OnChar('d');
    EXPECT_EQ(edit.GetText(), std::string(24, 'a') + "d");
}

TEST_F(Edit, CaretBlinksInThirdsOfASecondOnlyWhileFocused) {
    struct Case {
        double ms;
        bool focused;
        const char* shown;
    } cases[] = {
        {0.0, true, "ab"}, {333.0, true, "ab"}, {334.0, true, "ab_"}, {666.0, true, "ab_"},
        {667.0, true, "ab"}, {1000.0, true, "ab_"}, {400.0, false, "ab"},
    };
    edit.SetText("ab");
    // A third lasts 333.3 ms and the caret shows in the odd ones: 334 and 666 lie in third 1, 667
    // in third 2, 1000 in third 3. The case at 400 is also in third 1, so there it is the missing
    // focus that hides the caret.
    for (const Case& c : cases) {
        host.timeMs = c.ms;
        edit.SetFocused(c.focused);
        host.texts.clear();
        edit.Draw(nullptr, 5, -10, true);
        ASSERT_EQ(host.texts.size(), 1u);
        EXPECT_EQ(host.texts[0].text, c.shown) << c.ms;
    }
    // The record is cleared before each draw, so this is the text of the last case.
    const FakeHost::Text& t = host.texts[0];
    EXPECT_FLOAT_EQ(t.x, float(int(105 + 0.072f * 1000)));  // 177
    EXPECT_FLOAT_EQ(t.y, float(int(190 + 0.67f * 20)));      // 203
    EXPECT_EQ(t.colour, 0xFFFFFFFFu);
    EXPECT_EQ(t.flags, 0x10u);
    EXPECT_EQ(t.fontId, 0);
    EXPECT_FLOAT_EQ(t.factorX, 0.6f);
    EXPECT_FLOAT_EQ(t.factorY, 0.6f);
}

TEST_F(Edit, TakesTheFocusAndCreatesWithoutASkin) {
    EXPECT_TRUE(edit.CanFocus());
    EXPECT_EQ(edit.Create(nullptr), S_OK);
    EXPECT_EQ(edit.GetShape(), nullptr);
}

}  // namespace
