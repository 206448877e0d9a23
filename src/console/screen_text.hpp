#pragma once
// The cell screen as UTF-8 text: each cell as its code page 437 glyph, optionally with ANSI
// colours.
#include <string>
#include <string_view>

#include "console/cell_screen.hpp"

namespace kintaly::console {

struct TextOptions {
    bool colour = false;       // ANSI sequences for the 16 colours (blinking is not shown)
    bool trimTrailing = true;  // drop the blanks at the end of each row
};

// Appends the 25 rows of s, each ended by a newline.
void appendScreenText(std::string& out, const Screen& s, TextOptions options);

}  // namespace kintaly::console
