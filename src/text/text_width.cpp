/*
 * Decodes UTF-8 one code point at a time and turns each into screen columns. Measuring and cutting
 * both step through nextPoint and pointWidth, so they agree on the width of damaged bytes too.
 * Nothing is kept between calls; the caller's index carries the position.
 */
#include "text/text_width.hpp"

#include <utf8proc.h>

namespace kintaly::text {

// Needs i below text.size(), as the lead byte is read unchecked.
char32_t nextPoint(std::string_view text, std::size_t& i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len != 0 && i + len <= text.size();
    // The mask keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 29 hex, which is
    // E9 (é).
    char32_t cp = ok ? c & (0x7F >> len) : 0;
    for (std::size_t k = 1; ok && k < len; ++k) {
        auto cc = static_cast<unsigned char>(text[i + k]);
        ok = (cc >> 6) == 2;
        cp = cp << 6 | (cc & 0x3F);
    }
    // Smallest value each length may encode, so overlong forms fail: C0 80 decodes to 0, below 80
    // hex.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= least[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp >= 0xE000);
    if (!ok) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

int pointWidth(char32_t cp) {
    if (cp < 0x20) return 0;
    if (cp < 0x7F) return 1;
    if (cp < 0xA0) return 0;
    auto p = static_cast<utf8proc_int32_t>(cp);
    switch (utf8proc_category(p)) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return 0;
        default:
            // Clamped to 1 or 2, so a zero from the library cannot hide a character of these
            // categories.
            return utf8proc_charwidth(p) >= 2 ? 2 : 1;
    }
}

bool isMark(char32_t cp) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_MC:
            return true;
        default:
            return false;
    }
}

bool isLetter(char32_t cp) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

int textWidth(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            width += utf8[i] >= 0x20 && utf8[i] < 0x7F;
            ++i;
            continue;
        }
        width += pointWidth(nextPoint(utf8, i));
    }
    return width;
}

std::string_view cutToWidth(std::string_view utf8, int columns) {
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t at = i;
        int w = pointWidth(nextPoint(utf8, i));
        // Zero-width points pass even when the columns are full, which keeps marks with their
        // letter.
        if (w > 0 && width + w > columns) return utf8.substr(0, at);
        width += w;
    }
    return utf8;
}

std::string fitToWidth(std::string_view utf8, int columns) {
    std::string_view cut = cutToWidth(utf8, columns);
    std::string out(cut);
    // A wide character that did not fit leaves a gap: 王小 in 3 columns is cut to 王 plus one blank.
    int rest = columns - textWidth(cut);
    if (rest > 0) out.append(static_cast<std::size_t>(rest), ' ');
    return out;
}

}  // namespace kintaly::text
