/*
 * Splits, converts, tests and formats byte strings. Field lookups run from GetStrByValue through
 * GetStrByIndex to divString, with GetCount fixing how many fields to expect. The one shared state
 * is the last split, held per thread, so lookups need no lock and no set order of calls. GBK
 * conversion goes through iconv, while the character tests look only at byte values.
 */
#include "tables/TextHelpers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <iconv.h>
#include <vector>

namespace mirvo {

namespace {

constexpr int kMaxFields = 20000;
constexpr std::size_t kMaxFieldBytes = 19999;

/// The last split. Kept for each thread, so that the server's threads and the game's loader cannot disturb
/// each other's walk through a text.
struct SplitCache {
    bool valid = false;
    std::string text;
    char separator = 0;
    std::vector<std::string> fields;
};

thread_local SplitCache splitCache;

/// Splits the text as the field limits require: a field that reaches the byte limit is closed there and the
/// rest goes on as the next field, while the count of fields still comes from the separators.
std::vector<std::string> divString(std::string_view text, char separator) {
    // A separator at the very end adds no stored field: "a,b," counts three, but the walk stops
    // after "a" and "b". GetStrByIndex answers the third with the empty text, so callers see no
    // difference.
    std::vector<std::string> fields;
    if (text.empty()) {
        return fields;
    }
    // The view need not end in a zero byte, which GetCount relies on, hence the copy.
    const int count = GetCount(std::string(text).c_str(), separator);
    std::size_t position = 0;
    for (int i = 0; i < count && i < kMaxFields && position < text.size(); ++i) {
        std::string buffer;
        bool closed = false;
        while (!closed && position < text.size()) {
            const char byte = text[position++];
            if (byte == separator) {
                closed = true;
            } else {
                buffer += byte;
                // Closing at the limit consumes no separator, so the rest of a long field uses up
                // one of the counted places. With 20,005 bytes, a comma and "b", the count is two:
                // the fields are 19,999 and 6 bytes long, and "b" is not kept.
                closed = position == text.size() || buffer.size() == kMaxFieldBytes;
            }
        }
        fields.push_back(std::move(buffer));
    }
    return fields;
}

int leadingInt(const char* text) {
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Where long has 64 bits, these tests keep the narrowing below in range: "3000000000" becomes
    // 2147483647. Where it has 32, strtol has already stopped at the same limits.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

std::string a2u(const char* text) {
    return text ? text : "";
}

std::string u2a(const char* text) {
    if (!text || !*text) {
        return {};
    }
    const std::size_t inLength = std::strlen(text);
    // Twice the input is enough, since a GBK character takes at most two bytes and a UTF-8 one at
    // least one. A three-byte Chinese character gets six bytes of room and uses two.
    std::vector<char> out(inLength * 2);
    if (code_convert("UTF-8", "GBK", text, inLength, out.data(), out.size()) != 0) {
        return text;
    }
    // The converter reports no output length, so the end is found at the first byte left zero by
    // the initial fill.
    return std::string(out.data(), ::strnlen(out.data(), out.size()));
}

int code_convert(const char* from, const char* to, const char* in, std::size_t inLength, char* out,
                 std::size_t outSize) {
    // Cleared before the converter is opened, so the buffer holds defined bytes on every failure
    // too.
    std::memset(out, 0, outSize);
    iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr): iconv's failure value
        return -1;
    }
    // iconv moves the pointers and counts it is given, so it works on local copies. The cast only
    // suits its signature; the input bytes are not written.
    char* input = const_cast<char*>(in);
    std::size_t inLeft = inLength;
    char* output = out;
    std::size_t outLeft = outSize;
    const std::size_t result = ::iconv(converter, &input, &inLeft, &output, &outLeft);
    ::iconv_close(converter);
    return result == static_cast<std::size_t>(-1) ? -1 : 0;
}

bool isUTF8(const char* data, int length) {
    bool anyHigh = false;
    int continuations = 0;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (continuations > 0) {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --continuations;
            continue;
        }
        if (byte < 0x80) {
            continue;
        }
        anyHigh = true;
        int leadingOnes = 0;
        // The leading one bits of a first byte give the length of its sequence: 0xE4 is 11100100,
        // so three bytes, of which two are still to come.
        for (unsigned mask = 0x80; mask != 0 && (byte & mask); mask >>= 1) {
            ++leadingOnes;
        }
        // A single leading one marks a continuation byte, which cannot start a sequence.
        if (leadingOnes == 1) {
            return false;
        }
        continuations = leadingOnes - 1;
    }
    // A sequence cut off by the length leaves continuations above zero and fails; pure ASCII and
    // an empty range fail for want of a high byte.
    return continuations == 0 && anyHigh;
}

bool IncludeChinese(const char* text) {
    if (!text) {
        return false;
    }
    // The order of the two tests matters: for an empty text p[1] would lie past the terminator,
    // and is not read.
    for (const char* p = text; p[0] && p[1]; ++p) {
        if (static_cast<unsigned char>(p[0]) >= 0x80 && static_cast<unsigned char>(p[1]) >= 0x80) {
            return true;
        }
    }
    return false;
}

// "ab1" gives false and "ab_1" true. A lone high byte between letters does not count, as
// IncludeChinese wants two in a row. The loop runs to the end even after a hit, so every byte is
// traced.
bool ChineseWord(const std::string& text) {
    bool found = IncludeChinese(text.c_str());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        spdlog::trace("ChineseWord byte {}", static_cast<int>(byte));
        const bool letterOrDigit =
            (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (byte < 0x80 && !letterOrDigit) {
            found = true;
        }
    }
    return found;
}

int GetCount(const char* text, char separator) {
    if (!text || !*text) {
        return 0;
    }
    int count = 1;
    for (const char* p = text; *p; ++p) {
        count += *p == separator ? 1 : 0;
    }
    return count;
}

std::string GetStrByIndex(const char* text, int index, char separator) {
    const std::string_view view = text ? text : "";
    SplitCache& cache = splitCache;
    // The cache is compared by content, not by address, so a buffer reused for another text is
    // split again. That is also why the cache owns a copy of the text.
    if (!cache.valid || view != cache.text || separator != cache.separator) {
        cache.text = view;
        cache.separator = separator;
        cache.fields = divString(view, separator);
        cache.valid = true;
    }
    // The sign is tested first, because a negative index would turn into a huge size in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= cache.fields.size()) {
        return {};
    }
    return cache.fields[static_cast<std::size_t>(index)];
}

// With "a=1;b=2", key "b" and separator ';', the second field matches and "2" comes back. A field
// of just "b" or "b=" yields the empty text, which differs from the "0" for no match. A null key
// counts as empty and so matches the first field.
std::string GetStrByValue(const char* text, const char* key, char separator) {
    const std::string_view wanted = key ? key : "";
    const int count = GetCount(text, separator);
    for (int i = 0; i < count; ++i) {
        const std::string field = GetStrByIndex(text, i, separator);
        if (field.starts_with(wanted)) {
            // The byte after the key joins it to the value, whatever that byte is.
            return field.size() > wanted.size() + 1 ? field.substr(wanted.size() + 1) : std::string();
        }
    }
    return "0";
}

// In "x(ab)y" the markers lie at 1 and 4, so two bytes from position 2 are taken. Both searches
// start at the front, so ")(a)" gives the empty text.
std::string strcut(const char* text, const char* begin, const char* end) {
    if (!text || !begin || !end) {
        return {};
    }
    const std::string_view view = text;
    const std::size_t b = view.find(begin);
    const std::size_t e = view.find(end);
    if (b == std::string_view::npos || e == std::string_view::npos || e <= b) {
        return {};
    }
    return std::string(view.substr(b + 1, e - b - 1));
}

// Bytes outside A to Z compare exactly, whatever the locale, so Chinese words match byte for byte.
// An empty word is found in any text but an empty one.
bool holdsWordAnyCase(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto equal = [&](char a, char b) { return lower(a) == lower(b); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), equal) != text.end();
}

std::string itostr(int value) {
    return fmt::format("{}", value);
}

std::string ReasonNowWisdomNumGetPicnum(int wisdom) {
    return wisdom >= 0 ? "Register/womanchoce.png" : "";
}

std::string I_FloatToStdString(float value) {
    return I_FloatToString(value);
}
std::string I_FloatToString(float value) {
    return fmt::format("{:f}", value);
}
std::string I_IntToString(int value) {
    return fmt::format("{}", value);
}
int I_StringToInt(const std::string& text) {
    return leadingInt(text.c_str());
}
// The pointer belongs to the caller's string and is valid only while that string lives unchanged;
// a temporary argument leaves it dangling after the full expression. The same holds for
// I_StdStringToChar.
const char* I_StringToChar(const std::string& text) {
    return text.c_str();
}
const char* I_StdStringToChar(const std::string& text) {
    return text.c_str();
}
std::string I_CharToStdSting(const char* text) {
    return text ? text : "";
}
int I_StdStringToInt(const std::string& text) {
    return leadingInt(text.c_str());
}
std::string I_IntToStdString(int value) {
    return I_IntToString(value);
}
std::string I_StdStringToString(const std::string& text) {
    return text;
}
std::string I_StringToStdString(const std::string& text) {
    return text;
}

} // namespace mirvo
