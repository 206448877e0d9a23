#pragma once
// The character sets GEDCOM files are written in, found from the file's first bytes
// (charset_detection.cpp), the decoding of their lines (charset_decoding.cpp) and the code page
// 437 letters the screens show (cp437_letters.cpp).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kintaly::text {

enum class Charset { cp437, ascii, utf8, utf16le, utf16be, ansel, windows1252 };

struct CharsetGuess {
    Charset charset = Charset::cp437;
    std::size_t markLength = 0;  // bytes of the byte-order mark, not part of the first line
};

// From the first bytes of a file: a byte-order mark; UTF-16 by its NUL bytes; the header's
// "1 CHAR" value; UTF-8 when every byte above 127 forms valid UTF-8; otherwise code page 437.
CharsetGuess detectCharset(std::string_view head);
std::string_view charsetName(Charset charset);

// True when a line of an 8-bit set needs converting (it holds a byte above 127).
bool holdsHighBytes(std::string_view line);

// Converts one line of an 8-bit set or UTF-8 into code page 437: letters the code page has
// become their byte, others their letter without the accent, anything else "?".
void convertLine(Charset charset, std::string_view line, std::string& out);

// The code points of a text in an 8-bit set or UTF-8 (an invalid byte: U+FFFD; a byte above
// 127 of an ASCII file too; code page 437's bytes their glyphs).
void decodeToPoints(Charset charset, std::string_view text, std::vector<char32_t>& points);

// A value as the structured reading keeps it: UTF-8 in normal form C (a decomposed e + U+0301
// becomes é; an invalid byte U+FFFD). The text itself when it is that already (always for
// ASCII), else `scratch` filled with the converted text.
std::string_view utf8Value(Charset charset, std::string_view text, std::string& scratch);
// A UTF-8 text with its case folded, for comparing names whatever the case of their letters.
std::string foldedCase(std::string_view utf8);
// Whether every byte is below 0x80, eight at a time.
bool isAscii(std::string_view text);
// A UTF-8 text as names are compared whatever their case and marks, in every script: case
// folded, then the marks of its decomposed form removed ("Dvořák" as "dvorak", "Толстой" as
// "толстои"), the letters that have no decomposition as their plain Latin ("Łukasiewicz" as
// "lukasiewicz", "Ægidius" as "aegidius"), an underscore as a blank. A text that is not UTF-8
// has its ASCII letters lowered only.
std::string foldedKey(std::string_view utf8);
// The same appended to out, without a string of its own (for folding a million names).
void appendFoldedKey(std::string& out, std::string_view utf8);
// Such a value as the screens show it, in code page 437 (as convertLine gives it).
std::string_view screenValue(std::string_view utf8, std::string& scratch);

// Code points into code page 437 (out replaced): a combining mark joins the letter before it.
void appendCp437(const std::vector<char32_t>& points, std::string& out);
// The code page 437 byte that shows a code point best.
char cp437Of(char32_t codePoint);
// The plain ASCII letter of a letter with a mark (é as e, Ł as L); "?" for anything else above
// ASCII.
char plainLetter(char32_t codePoint);

// File names: the system holds them in UTF-8, the screens show code page 437. A name given on
// the command line is shown converted; a name typed on the screen is opened converted back.
std::string screenTextOf(std::string_view fileName);
std::string fileNameOf(std::string_view screenText);

// Turns a stream of UTF-16 bytes into UTF-8, chunk by chunk.
class Utf16Decoder {
  public:
    explicit Utf16Decoder(bool bigEndian);
    ~Utf16Decoder();
    Utf16Decoder(const Utf16Decoder&) = delete;
    Utf16Decoder& operator=(const Utf16Decoder&) = delete;
    // Appends the UTF-8 of in to out; returns the bytes used (an incomplete tail is left for the
    // next call). An unpaired surrogate becomes U+FFFD.
    std::size_t decode(const char* in, std::size_t size, std::vector<char>& out);

  private:
    void* handle_;
};

}  // namespace kintaly::text
