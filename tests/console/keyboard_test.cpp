/*
 * Queues the keys first, then lets inputLine consume them, and checks both the returned text and
 * the echo left on the screen.
 */
#include "console/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/cell_screen.hpp"
#include "screen_test_support.hpp"

namespace kintaly::console {

using namespace text;
namespace {

using KeyboardTest = testing::ScreenTest;

TEST_F(KeyboardTest, InputLineEchoesEditsTrimsAndRefusesCommas) {
    clearScreen(screen());
    locate(screen(), 10, 5);
    type("  ab");
    press("\b");
    // The backspace took the b, so the line reads "  ax, y"; its comma brings the redo message and
    // a second prompt.
    type("x, y\r");
    type(" ok  \r");
    EXPECT_EQ(inputLine(screen(), "Name"), "ok");
    EXPECT_EQ(text(10, 5, 15), "Name?   ax, y  ");
    EXPECT_EQ(text(11, 1, 15), "Redo from start");
    EXPECT_EQ(text(12, 1, 10), "Name?  ok ");
    EXPECT_EQ(cursorRow(screen()), 13);
    EXPECT_EQ(cursorColumn(screen()), 1);
}

TEST_F(KeyboardTest, InputLineIgnoresExtendedKeysAndEscapeClears) {
    clearScreen(screen());
    type("abc");
    press(extendedKey(scanCode::up));
    press("\x1b");
    type("z\r");
    EXPECT_EQ(inputLine(screen(), ""), "z");
    // The blanks after z show that Escape wiped the echoed abc too.
    EXPECT_EQ(text(1, 1, 6), "? z   ");
}

}  // namespace
}  // namespace kintaly::console
