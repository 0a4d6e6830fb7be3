/*
 * Turns place numbers into points and cuts text at separators or into characters, taking a
 * character's length from its first byte alone.
 */
#include "game/board/BoardText.h"

#include <algorithm>

namespace mirvo {

Vec2 PlaceToPoint(int place, int step, int columns, int rows, Vec2 origin) {
    (void)rows;
    if (place < 1 || columns < 1) {
        return origin;
    }
    const int row = (place - 1) / columns;
    // In a grid 8 wide, place 9 gives row 1, column 1, while place 8 leaves remainder 0 and must
    // become column 8 of row 0.
    int column = place % columns;
    if (column == 0) {
        column = columns;
    }
    // The offsets are whole points, added to the origin afterwards.
    return {origin.x + static_cast<float>((column - 1) * step), origin.y - static_cast<float>(row * step)};
}

void split_1(std::string text, const std::string& separator, std::vector<std::string>& pieces) {
    if (separator.empty()) {
        pieces.push_back(std::move(text));
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, found - start));
        // After a trailing separator the start equals the text's size, which substr accepts, so
        // "a," gives "a" and an empty piece.
        start = found + separator.size();
    }
}

void Jiezi(std::string text, std::vector<std::string>& characters) {
    for (std::size_t i = 0; i < text.size();) {
        // The minimum clips a last character cut short by the end of the text.
        const std::size_t length = std::min(characterBytes(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
}

int Countstrlength(std::string text) {
    int count = 0;
    // A cut-off last character counts as one, as it does in Jiezi.
    for (std::size_t i = 0; i < text.size(); i += characterBytes(static_cast<unsigned char>(text[i]))) {
        ++count;
    }
    return count;
}

} // namespace mirvo
