#pragma once

#include <string>

namespace mirvo::test {

// The folders of the build under test. They are compiled into one file only, so that every other test file
// is the same in any checkout of the tree.
std::string binDir();    // the programs: mirvo, mirvo-server, mirvo-drive
std::string tourDir();   // where the tour writes its pictures
std::string assetsDir(); // the baked assets
std::string sourceDir(); // the top of the source tree

} // namespace mirvo::test
