#pragma once

#include "engine/Backend.h"

namespace mirvo {

/// The platform objects the engine draws, decodes and types with. All null until the host sets them.
const Backend& platform();
/// The host calls this once before running the first scene; the objects must outlive the engine's use.
void setPlatform(const Backend& backend);

} // namespace mirvo
