#pragma once

// What the growth road's screens share: the schools, how level ids are made of them, and the data store's view
// of the player's progress.

#include <string>

namespace mirvo {

/// Schools on the road; a level id is school × `kSchoolBase` + the level's number inside its school, from 1.
inline constexpr int kSchools = 10;
inline constexpr int kSchoolBase = 10000;

/// The name of a school, 1 to 10, as the map labels it and its pages are titled; empty for any other number.
std::string schoolName(int school);

/// Whether the school's button on the map is open: the player has reached it, or has passed every level of the
/// road.
bool isSchoolOpen(int school);

/// The stars held on a level id, 0 when it was never passed.
int starsOf(int levelId);

} // namespace mirvo
