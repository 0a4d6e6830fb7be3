#pragma once

// RapidJSON, for the few JSON texts that game and server exchange. Its stack takes its first step from a null
// pointer, which is harmless but which the undefined-behaviour checks of our test builds stop at; its own code
// is therefore left out of those checks, and ours stays in.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#if defined(__clang__)
#pragma clang attribute pop
#endif
