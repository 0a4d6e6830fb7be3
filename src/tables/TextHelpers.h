#pragma once

// Small text and number chores shared by the screens, the data store and the server. Texts are handled as
// bytes: every length, position and index counts bytes, and a Chinese character takes three of them in UTF-8.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace mirvo {

/// Hands a fixed text to a label. The program's texts are UTF-8 already, so this is a plain copy.
std::string a2u(const char* text);
/// The text converted from UTF-8 to GBK, or the text unchanged when it cannot be converted.
std::string u2a(const char* text);
/// Converts between two character sets into a zero-filled buffer of outSize bytes. 0 on success, -1 when the
/// converter cannot be opened or the input is invalid, incomplete or does not fit; what was converted stays.
int code_convert(const char* from, const char* to, const char* in, std::size_t inLength, char* out,
                 std::size_t outSize);

/// True when the first `length` bytes are well-formed UTF-8 sequences and at least one byte is not ASCII.
bool isUTF8(const char* data, int length);
/// True when a byte of 0x80 or above is directly followed by another: the start of a Chinese character.
bool IncludeChinese(const char* text);
/// True when the text holds Chinese or an ASCII byte that is neither a letter nor a digit.
bool ChineseWord(const std::string& text);

/// The number of fields of the text split on the separator: 0 for an empty text, else separators plus one.
int GetCount(const char* text, char separator);
/// Field `index` of the text split on the separator; the empty text for an index outside the fields. The last
/// split is kept, so walking the fields of one text splits it once. At most 20,000 fields are kept, of at most
/// 19,999 bytes each; a longer field goes on as the next one.
std::string GetStrByIndex(const char* text, int index, char separator);
/// Of the first field that begins with the key, the rest after the key and the byte that joins them; "0" when
/// no field begins with the key.
std::string GetStrByValue(const char* text, const char* key, char separator);
/// The bytes after the first byte of the first `begin` up to the first `end`: with "(" and ")", the text inside
/// the first pair of brackets. The empty text when a marker is missing or the end comes first.
std::string strcut(const char* text, const char* begin, const char* end);

/// True when the text holds the word, ASCII letters matched in either case: a banned word is banned however it
/// is written.
bool holdsWordAnyCase(std::string_view text, std::string_view word);

/// The decimal text of the value.
std::string itostr(int value);
/// The distance between two points.
template <typename Point>
double length(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float squares = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(squares));
}
/// The picture of the wisdom badge: one for every wisdom of 0 or more, none below.
std::string ReasonNowWisdomNumGetPicnum(int wisdom);

/// Converters between numbers and texts, each under its established name.
std::string I_FloatToStdString(float value); ///< "%f": six decimals
std::string I_FloatToString(float value);    ///< "%f"
std::string I_IntToString(int value);        ///< "%d"
int I_StringToInt(const std::string& text);  ///< the leading decimal number, 0 without one
const char* I_StringToChar(const std::string& text);
const char* I_StdStringToChar(const std::string& text);
std::string I_CharToStdSting(const char* text);
int I_StdStringToInt(const std::string& text); ///< the leading decimal number, 0 without one
std::string I_IntToStdString(int value);       ///< "%d"
std::string I_StdStringToString(const std::string& text);
std::string I_StringToStdString(const std::string& text);

} // namespace mirvo
