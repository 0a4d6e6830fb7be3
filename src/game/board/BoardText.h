#pragma once

// The text and grid arithmetic of the answer board. A character here is what one cell or one candidate button
// holds: a byte below 0x80 is a character of one byte, and a byte of 0x80 or above starts one of three bytes
// (fewer when the text ends sooner). The question banks hold only such characters.

#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace mirvo {

/// The centre of place `place` of a grid `columns` wide whose place 1 is centred on `origin`. Places count from 1,
/// row by row from the top-left; rows go downwards, `step` points apart. `rows` is not needed and not used.
/// Places from 1 up make sense; a place below 1 is refused with the origin itself.
Vec2 PlaceToPoint(int place, int step, int columns, int rows, Vec2 origin);

/// Appends the pieces of `text` between the separators to `pieces`. Empty pieces are kept: an empty text gives
/// one empty piece. An empty separator gives the whole text as one piece.
void split_1(std::string text, const std::string& separator, std::vector<std::string>& pieces);

/// Appends the characters of `text` to `characters`, one string each.
void Jiezi(std::string text, std::vector<std::string>& characters);

/// The number of characters of `text`.
int Countstrlength(std::string text);

/// The byte length of the character that starts with `lead`.
constexpr std::size_t characterBytes(unsigned char lead) {
    return lead < 0x80 ? 1 : 3;
}

} // namespace mirvo
