/*
 * Returns the folder paths that the build passes in as macros, one function for each.
 */
#include "BuildPaths.h"

namespace mirvo::test {

std::string binDir() {
    return MIRVO_BIN_DIR;
}
std::string tourDir() {
    return MIRVO_TOUR_DIR;
}
std::string assetsDir() {
    return MIRVO_ASSETS_DIR;
}
std::string sourceDir() {
    return MIRVO_SOURCE_DIR;
}

} // namespace mirvo::test
