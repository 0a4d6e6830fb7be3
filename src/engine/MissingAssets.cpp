/*
 * Keeps one process-wide list of asset names behind a mutex, so that a name is logged only when
 * first reported since the list was last cleared.
 */
#include "engine/MissingAssets.h"

#include "engine/Log.h"
#include <algorithm>
#include <mutex>

namespace mirvo {
namespace {

std::mutex guard;
std::vector<std::string> names;

} // namespace

void reportMissingAsset(std::string_view kind, std::string_view name) {
    const std::lock_guard lock(guard);
    // The kind is not compared: a name already listed under another kind stays silent.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return;
    }
    names.emplace_back(name);
    log::warning("missing {}: {}", kind, name);
}

std::vector<std::string> missingAssets() {
    const std::lock_guard lock(guard);
    return names;
}

void clearMissingAssets() {
    const std::lock_guard lock(guard);
    names.clear();
}

} // namespace mirvo
