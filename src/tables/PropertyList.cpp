/*
 * Turns XML property lists into Value trees and back, and reads and writes them as files. Reading
 * goes from the bytes through tinyxml2 to parseValue, which calls itself and parseDict for nested
 * containers. Writing builds the whole text with appendValue first and only then touches the disk.
 * Failures carry no reason: they come back as nullopt, an empty map or false.
 */
#include "tables/PropertyList.h"

#include "tables/Resources.h"

#include <tinyxml2.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace mirvo {

namespace {

// GetText gives null for an element without text, such as an empty string element, and a
// std::string must not be built from null.
std::string textOf(const tinyxml2::XMLElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

// Declared ahead because parseDict and parseValue call each other.
Value parseValue(const tinyxml2::XMLElement& element);

ValueMap parseDict(const tinyxml2::XMLElement& dict) {
    ValueMap map;
    for (const auto* key = dict.FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* value = key->NextSiblingElement();
        // A key at the end or right before another key has no value and is dropped; the next key
        // still gets its own turn.
        if (!value || std::string_view(value->Name()) == "key") {
            continue;
        }
        // As in a dictionary literal, a repeated key takes its last value.
        map.insert_or_assign(textOf(*key), parseValue(*value));
    }
    return map;
}

Value parseInteger(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number look out of range.
    errno = 0;
    const long long integer = std::strtoll(start, &end, 10);
    // The whole text must be the number. "12" passes; "1.5" stops at the point and an empty text
    // never leaves the start, so strtod makes them 1.5 and 0.0.
    if (end != start && *end == '\0' && errno != ERANGE) {
        return Value(static_cast<std::int64_t>(integer));
    }
    // Written as a real, or out of range: keep what can be kept.
    return Value(std::strtod(start, nullptr));
}

Value parseValue(const tinyxml2::XMLElement& element) {
    const std::string_view name = element.Name();
    if (name == "dict") {
        return Value(parseDict(element));
    }
    if (name == "array") {
        ValueVector vector;
        for (const auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            vector.push_back(parseValue(*child));
        }
        return Value(std::move(vector));
    }
    if (name == "integer") {
        return parseInteger(textOf(element));
    }
    if (name == "real") {
        return Value(std::strtod(textOf(element).c_str(), nullptr));
    }
    if (name == "true") {
        return Value(true);
    }
    if (name == "false") {
        return Value(false);
    }
    // string, date, data and anything unknown: the text as it stands.
    return Value(textOf(element));
}

// Escapes text so that parsePropertyList reads the same characters back; keys and strings both
// pass through here.
void appendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        default:
            // A reader would turn a carriage return into a line feed, and other control characters cannot
            // stand in XML as they are: a character reference keeps them.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            } else {
                // Bytes from 0x80 up also land here, because the test above reads the char as
                // unsigned. UTF-8 sequences thus pass unchanged.
                out += c;
            }
        }
    }
}

// Appends one value, indented by a tab for each level and closed with a line feed. The closing tag
// of a container needs the indent again, since its entries have ended their own lines.
void appendValue(std::string& out, const Value& value, int depth) {
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent;
    if (value.isMap()) {
        if (value.asMap().empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, entry] : value.asMap()) {
            out += indent + "\t<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            appendValue(out, entry, depth + 1);
        }
        out += indent + "</dict>\n";
    } else if (value.isVector()) {
        if (value.asVector().empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const auto& entry : value.asVector()) {
            appendValue(out, entry, depth + 1);
        }
        out += indent + "</array>\n";
    } else if (value.isBool()) {
        out += value.asBool() ? "<true/>\n" : "<false/>\n";
    } else if (value.isInteger()) {
        out += "<integer>" + value.asString() + "</integer>\n";
    } else if (value.isReal()) {
        out += "<real>" + value.asString() + "</real>\n";
    } else {
        // Whatever is none of the kinds above is written as text.
        out += "<string>";
        appendEscaped(out, value.asString());
        out += "</string>\n";
    }
}

/// Writes all bytes to a descriptor, going on after short writes and interruptions.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::optional<Value> parsePropertyList(std::string_view text) {
    // Entities are resolved, which undoes appendEscaped, and white space is kept because it may
    // belong to a string.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    const auto* root = document.RootElement();
    if (!root) {
        return std::nullopt;
    }
    if (std::string_view(root->Name()) == "plist") {
        const auto* top = root->FirstChildElement();
        // An empty plist element is still a property list, so it gives a default Value and not
        // nullopt.
        return top ? parseValue(*top) : Value();
    }
    // A bare dictionary or array without the plist wrapper is read all the same.
    const std::string_view name = root->Name();
    if (name == "dict" || name == "array") {
        return parseValue(*root);
    }
    return std::nullopt;
}

ValueMap readPropertyListFile(const std::filesystem::path& path) {
    const auto bytes = readFileBytes(path);
    if (!bytes) {
        return {};
    }
    const auto value = parsePropertyList(*bytes);
    return value ? value->asMap() : ValueMap{};
}

std::string formatPropertyList(const Value& value) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    appendValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

bool writePropertyListFile(const Value& value, const std::filesystem::path& path) {
    const std::string text = formatPropertyList(value);
    std::error_code error;
    const auto directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The error is not looked at here: if the directory is missing, mkstemp fails next and reports
    // it.
    std::filesystem::create_directories(directory, error);

    // The temporary file lies in the target's directory because rename cannot cross file systems.
    // mkstemp writes the name it chose over the six X's, so the string must be writable and later
    // holds the real name.
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool written = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
    // close stands on the left so that it runs even after a failed write; the other way round, the
    // descriptor would leak.
    written = ::close(descriptor) == 0 && written;
    // The rename swaps the files in one step, so a reader sees the old list or the new one, never
    // a part.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring the old file back.
    const int directoryDescriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so failing to open the directory does not change the
    // result.
    if (directoryDescriptor >= 0) {
        ::fsync(directoryDescriptor);
        ::close(directoryDescriptor);
    }
    return true;
}

} // namespace mirvo
