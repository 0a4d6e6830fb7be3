#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace mirvo {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

/// A loosely typed value of a property list or a stored setting. Reading converts as the game's data
/// expects: numbers and numeric texts convert into each other, a missing or mismatched value reads as
/// empty (0, false, "", an empty vector or map).
class Value {
public:
    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(int value) : m_data(static_cast<std::int64_t>(value)) {}
    Value(std::int64_t value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(ValueVector value) : m_data(std::move(value)) {}
    Value(ValueMap value) : m_data(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isBool() const { return std::holds_alternative<bool>(m_data); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_data); }
    bool isReal() const { return std::holds_alternative<double>(m_data); }
    bool isString() const { return std::holds_alternative<std::string>(m_data); }
    bool isVector() const { return std::holds_alternative<ValueVector>(m_data); }
    bool isMap() const { return std::holds_alternative<ValueMap>(m_data); }

    bool asBool() const;
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    /// The vector or map itself, or a shared empty one.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;

    /// The entry of a map, or a shared null value when this is no map or has no such key.
    const Value& operator[](const std::string& key) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueVector, ValueMap> m_data;
};

} // namespace mirvo
