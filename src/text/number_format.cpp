/*
 * Turns numbers into screen text and text into numbers. Values for numberText and usingText are
 * first held to the finite single-precision range and narrowed to float, so both show what a
 * single can hold. numericValue goes the other way, with a quick path for plain digits and strtod
 * for the rest. Counts and quotients have their own methods, and roundedText works in whole
 * numbers throughout, so that binary fractions cannot tip a rounding.
 */
#include "text/number_format.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kintaly::text {

namespace {

constexpr int significantDigits = 7;

// NaN becomes 0 and the infinities become the largest finite values, which keeps the later
// conversions to float and integer defined.
double clampToSingle(double v) {
    if (std::isnan(v)) return 0;
    if (v > static_cast<double>(FLT_MAX)) return static_cast<double>(FLT_MAX);
    if (v < -static_cast<double>(FLT_MAX)) return -static_cast<double>(FLT_MAX);
    return v;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string numberText(double value) {
    float f = static_cast<float>(clampToSingle(value));
    std::string out = f < 0 ? "-" : " ";
    double a = std::fabs(static_cast<double>(f));
    if (a == 0) return out + "0 ";
    // Below 1e7 a whole number has at most seven digits, so it needs no rounding: 12 gives " 12 ".
    if (a < 1e7 && a == std::floor(a)) {  // whole numbers, the usual case, without formatting
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long>(a));
        (void)ec;
        return out.append(digits, end).append(" ");
    }

    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, a);  // d.dddddde+XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, significantDigits - 1);
    // In "1.677722e+07" the six decimals start at index 2 and the exponent's sign is at index 9,
    // so this reads 7.
    int exponent = std::atoi(buf + 2 + significantDigits);  // skip "d.dddddde"
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int count = static_cast<int>(digits.size());

    // A fraction is printed plainly while its leading zeros and digits fit seven places. 0.05 has
    // one zero and one digit and gives " .05 "; 0.01234567 needs eight places and gives "
    // 1.234567E-02 ".
    bool fixed = exponent < significantDigits &&
                 (exponent >= 0 || -exponent - 1 + count <= significantDigits);
    if (!fixed) {
        out += digits[0];
        if (count > 1) out.append(".").append(digits, 1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += e;
    } else if (exponent >= 0) {
        std::string whole =
            digits.substr(0, static_cast<std::size_t>(std::min(count, exponent + 1)));
        // Puts back zeros stripped before the point: 1200000.125 leaves the digits "12" with
        // exponent 6, so five zeros are added.
        whole.append(static_cast<std::size_t>(std::max(0, exponent + 1 - count)), '0');
        out += whole;
        if (count > exponent + 1)
            out.append(".").append(digits, static_cast<std::size_t>(exponent + 1));
    } else {
        out.append(".").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    }
    return out + " ";
}

// Fills only the first run of '#', with its point and decimals; the text around it is copied.
// "###.#" with -2.25 scales to 22.5, rounds to 23 and splits into 2 and 3, giving " -2.3". The
// minus takes one of the digit positions.
std::string usingText(std::string_view picture, double value) {
    std::size_t first = picture.find('#');
    if (first == std::string_view::npos) return std::string(picture);
    std::size_t pos = first;
    int wholePlaces = 0;
    while (pos < picture.size() && picture[pos] == '#') ++wholePlaces, ++pos;
    int fractionPlaces = -1;  // -1: no point
    if (pos < picture.size() && picture[pos] == '.') {
        fractionPlaces = 0;
        ++pos;
        while (pos < picture.size() && picture[pos] == '#') ++fractionPlaces, ++pos;
    }
    int places = std::max(fractionPlaces, 0);

    double v = static_cast<double>(static_cast<float>(clampToSingle(value)));
    double scale = std::pow(10.0, places);
    // Rounding comes before the split so that a carry reaches the whole part: 9.96 in "#.#"
    // becomes 100 tenths, thus 10 and 0, printed as "%10.0".
    double scaled = std::round(std::fabs(v) * scale);  // half away from zero
    // A value that rounds to zero loses its minus: -0.04 in "#.#" prints "0.0".
    bool negative = v < 0 && scaled != 0;
    double whole = std::floor(scaled / scale);
    double fraction = scaled - whole * scale;

    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    std::string number = negative ? "-" : "";
    number += buf;
    std::string field;
    if (static_cast<int>(number.size()) > wholePlaces) {
        field.append("%").append(number);
    } else {
        field = std::string(static_cast<std::size_t>(wholePlaces) - number.size(), ' ') + number;
    }
    if (fractionPlaces >= 0) {
        field += '.';
        if (places > 0) {
            std::snprintf(buf, sizeof buf, "%0*.0f", places, fraction);
            field += buf;
        }
    }
    std::string out(picture.substr(0, first));
    return out.append(field).append(picture.substr(pos));
}

// Reads the number at the start of the text and ignores what follows it.
double numericValue(std::string_view text) {
    std::size_t i = 0, n = text.size();
    auto skip = [&] {
        while (i < n && isBlank(text[i])) ++i;
    };
    skip();
    if (i < n && text[i] == '&') {
        ++i;
        skip();
        // Octal unless an H follows: "&17" gives 15 and "&H1F" gives 31.
        int base = 8;
        if (i < n && (text[i] == 'H' || text[i] == 'h')) {
            base = 16;
            ++i;
        } else if (i < n && (text[i] == 'O' || text[i] == 'o')) {
            ++i;
        }
        double v = 0;
        for (;; ++i) {
            skip();
            if (i >= n) break;
            char c = text[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
            // A character that is no digit of the base ends the number, so "&18" gives 1.
            if (d >= base) break;
            v = v * base + d;
        }
        return clampToSingle(v);
    }

    // The common case, a run of digits ending the number, read without strtod.
    {
        std::size_t j = i;
        bool negative = j < n && text[j] == '-';
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t first = j;
        double whole = 0;
        while (j < n && j - first < 15 && text[j] >= '0' && text[j] <= '9')
            whole = whole * 10 + (text[j++] - '0');
        // At most 15 digits are taken, which a double holds exactly. A following digit, point,
        // blank or exponent letter leaves the work to the general reading below, since the number
        // may go on: "1 2" is 12.
        bool ends =
            j == n || (text[j] != '.' && !(text[j] >= '0' && text[j] <= '9') && !isBlank(text[j]) &&
                       text[j] != 'E' && text[j] != 'e' && text[j] != 'D' && text[j] != 'd');
        if (j > first && ends) return negative ? -whole : whole;
    }
    std::string clean;  // the number's characters without the blanks between them
    if (i < n && (text[i] == '+' || text[i] == '-')) clean += text[i++];
    bool point = false, digits = false;
    for (;; ++i) {
        skip();
        if (i >= n) break;
        char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        // strtod knows no D exponent, so both letters are written as e.
        std::string exponent = "e";
        std::size_t j = i + 1;
        while (j < n && isBlank(text[j])) ++j;
        if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        for (;; ++j) {
            while (j < n && isBlank(text[j])) ++j;
            if (j >= n || text[j] < '0' || text[j] > '9') break;
            // Later digits are read past but not kept, which bounds the length.
            if (exponent.size() < 8) exponent += text[j];
            expDigits = true;
        }
        // An exponent letter without digits is ignored: "5E" gives 5.
        if (expDigits) clean += exponent;
    }
    // An overflow in strtod gives infinity, which the clamp makes the largest single.
    return clampToSingle(std::strtod(clean.c_str(), nullptr));
}

// With 5 digits and a room of 6, 1234567 fits neither whole, so it becomes "1234k". The shortened
// forms are cut, not rounded: 1999999 gives "1999k". If no form fits, the whole text is returned,
// wider than the room.
std::string cellText(double count, std::size_t digits, std::size_t room) {
    auto whole = [](double v) { return std::to_string(static_cast<long long>(v + 0.5)); };
    std::string text = count >= 0 && count < 1e15 ? whole(count) : usingText("###", count);
    if (text.size() <= digits) return std::string(digits - text.size(), ' ') + text;
    if (text.size() <= room) return text;
    for (auto [scale, unit] : {std::pair{1e3, 'k'}, {1e6, 'M'}, {1e9, 'G'}}) {
        std::string scaled = std::to_string(static_cast<long long>(count / scale)) + unit;
        if (scaled.size() <= room) return scaled;
    }
    return text;
}

std::string countText(long long count) {
    std::string text = std::to_string(count);
    text += ' ';
    // A negative count already has its sign in this place.
    if (count >= 0) text.insert(text.begin(), ' ');
    return text;
}

// Room for a count of a million persons times a scale without overflow.
__extension__ typedef __int128 Wide;

// 173/4 with one decimal scales to 1730/4, which is 432 with remainder 2; twice the remainder
// reaches 4, so 433 is written as "43.3".
std::string roundedText(long long numerator, long long denominator, int decimals) {
    if (denominator == 0) return "0";
    Wide scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    Wide num = static_cast<Wide>(numerator) * scale, den = denominator;
    // With the sign moved to the numerator, the remainder test works on positive numbers, which
    // makes halves round away from zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    bool negative = num < 0;
    if (negative) num = -num;
    Wide q = num / den, r = num % den;
    if (2 * r >= den) ++q;
    // Written backwards into a buffer: digits, the point after `decimals` of them, a sign.
    char buffer[64];
    int at = 0;
    bool nonZero = q != 0;
    // Runs for at least decimals + 1 digits, so small results keep the zero before the point: 1/20
    // rounds to 1 tenth and gives "0.1".
    for (int written = 0; q > 0 || written <= decimals; ++written) {
        if (written == decimals && decimals > 0) buffer[at++] = '.';
        buffer[at++] = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    }
    // The sign is left out when the result rounds to zero: -1/100 with one decimal gives "0.0".
    if (negative && nonZero) buffer[at++] = '-';
    std::string text(buffer, static_cast<std::size_t>(at));
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace kintaly::text
