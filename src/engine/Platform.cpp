/*
 * Holds the one Backend; references from platform() see later setPlatform() calls.
 */
#include "engine/Platform.h"

namespace mirvo {
namespace {

Backend current;

} // namespace

const Backend& platform() {
    return current;
}

void setPlatform(const Backend& backend) {
    current = backend;
}

} // namespace mirvo
