#include "engine/Singleton.h"

#include <vector>

namespace mirvo {
namespace {

std::vector<std::function<void()>>& destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void detail::onDestroySingletons(std::function<void()> destroy) {
    destroyers().push_back(std::move(destroy));
}

void destroySingletons() {
    // A destructor may bring another singleton back, so the list is read anew each time.
    while (!destroyers().empty()) {
        const auto destroy = std::move(destroyers().back());
        destroyers().pop_back();
        destroy();
    }
}

} // namespace mirvo
