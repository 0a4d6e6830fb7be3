#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// Records an asset that was asked for and not found, once per name, and logs it. The game goes on with a
/// placeholder; the driver reports the list so that tests fail on it.
void reportMissingAsset(std::string_view kind, std::string_view name);

/// Every asset reported so far, in the order they were first missed.
std::vector<std::string> missingAssets();

void clearMissingAssets();

} // namespace mirvo
