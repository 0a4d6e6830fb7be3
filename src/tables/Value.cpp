/*
 * Implements the converting reads of a loosely typed value. Each reader asks the variant which
 * type it holds and converts from there, or falls back to an empty result. Texts pass through
 * leadingNumber, and reals bound for an integer through truncated; asInt and asDouble leave the
 * types they do not handle themselves to asInt64. No read changes the value, and returned
 * references point into it or to the shared constants.
 */
#include "tables/Value.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace mirvo {

namespace {

// These stand in for a missing vector, map or entry. They are returned by reference, so they must
// outlive the calls.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;

/// Truncates towards zero and clamps, so that no text or real can make the conversion undefined.
template <typename Integer>
Integer truncated(double value) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr auto low = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value <= low) {
        return std::numeric_limits<Integer>::min();
    }
    // The 64-bit maximum has no exact double and rounds up to 2^63, one beyond the range. Testing
    // with >= keeps that value away from the cast.
    if (value >= high) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}

/// The number at the start of a text, after optional blanks: "12abc" is 12, "1.5" is 1.5, "abc" is 0.
struct LeadingNumber {
    bool isReal = false;
    std::int64_t integer = 0;
    double real = 0;
};

LeadingNumber leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil the test below.
    errno = 0;
    const long long integer = std::strtoll(start, &end, 10);
    // Whole numbers return here with all 64 bits intact, where a double would round
    // 9007199254740993. A point, an exponent or an overflow goes on to strtod; so does ".5", where
    // strtoll finds no digits.
    if (end != start && *end != '.' && *end != 'e' && *end != 'E' && errno != ERANGE) {
        return {false, integer, static_cast<double>(integer)};
    }
    // Only decimal forms: no "inf" or "nan" from a text such as a nickname.
    const char* first = start;
    while (std::isspace(static_cast<unsigned char>(*first))) {
        ++first;
    }
    if (*first == '+' || *first == '-') {
        ++first;
    }
    if (!std::isdigit(static_cast<unsigned char>(*first)) && *first != '.') {
        return {};
    }
    const double real = std::strtod(start, &end);
    // A lone "." passes the digit test above but holds no number.
    if (end == start) {
        return {};
    }
    return {true, 0, real};
}

std::string formatReal(double value) {
    char buffer[64];
    // Gives the shortest text that reads back as the same double: 1.5 is "1.5" and 3.0 is "3". No
    // terminator is written, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

bool Value::asBool() const {
    if (const auto* value = std::get_if<bool>(&m_data)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&m_data)) {
        return *value != 0;
    }
    if (const auto* value = std::get_if<double>(&m_data)) {
        return *value != 0;
    }
    if (const auto* value = std::get_if<std::string>(&m_data)) {
        // Only these exact lowercase words count; other texts go by their number, so "2" is true
        // while "0.0" and "no" are false.
        if (*value == "true" || *value == "yes") {
            return true;
        }
        const LeadingNumber number = leadingNumber(*value);
        return number.isReal ? number.real != 0 : number.integer != 0;
    }
    return false;
}

std::int64_t Value::asInt64() const {
    if (const auto* value = std::get_if<bool>(&m_data)) {
        return *value ? 1 : 0;
    }
    if (const auto* value = std::get_if<std::int64_t>(&m_data)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&m_data)) {
        return truncated<std::int64_t>(*value);
    }
    if (const auto* value = std::get_if<std::string>(&m_data)) {
        const LeadingNumber number = leadingNumber(*value);
        return number.isReal ? truncated<std::int64_t>(number.real) : number.integer;
    }
    return 0;
}

int Value::asInt() const {
    // Reals are clamped straight to 32 bits: 3e9 reads as 2147483647. The text "3e9" takes the
    // path below instead and wraps to -1294967296.
    if (const auto* value = std::get_if<double>(&m_data)) {
        return truncated<int>(*value);
    }
    // Larger integers wrap as a 32-bit conversion would: ids and counts from the server never get there.
    return static_cast<int>(static_cast<std::uint32_t>(asInt64()));
}

double Value::asDouble() const {
    if (const auto* value = std::get_if<double>(&m_data)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::string>(&m_data)) {
        const LeadingNumber number = leadingNumber(*value);
        return number.isReal ? number.real : static_cast<double>(number.integer);
    }
    return static_cast<double>(asInt64());
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    if (const auto* value = std::get_if<std::string>(&m_data)) {
        return *value;
    }
    if (const auto* value = std::get_if<bool>(&m_data)) {
        return *value ? "true" : "false";
    }
    if (const auto* value = std::get_if<std::int64_t>(&m_data)) {
        return std::to_string(*value);
    }
    if (const auto* value = std::get_if<double>(&m_data)) {
        return formatReal(*value);
    }
    return {};
}

const ValueVector& Value::asVector() const {
    const auto* value = std::get_if<ValueVector>(&m_data);
    return value ? *value : kEmptyVector;
}

const ValueMap& Value::asMap() const {
    const auto* value = std::get_if<ValueMap>(&m_data);
    return value ? *value : kEmptyMap;
}

// A miss yields a null value that can be indexed again, so chained lookups through absent maps end
// in null and add no entries.
const Value& Value::operator[](const std::string& key) const {
    const auto* map = std::get_if<ValueMap>(&m_data);
    if (!map) {
        return kNull;
    }
    const auto found = map->find(key);
    return found == map->end() ? kNull : found->second;
}

} // namespace mirvo
