#include "game/kit/Routes.h"

#include "engine/Log.h"

namespace mirvo {

void Routes::noRoute(const char* what) {
    log::warning("Nothing opens {} here", what);
}

Handle<Node> Routes::tipFrame(const std::string&) {
    noRoute("the message box");
    return nullptr;
}

Handle<Node> Routes::networkErrorFrame(const std::string&) {
    noRoute("the network-error box");
    return nullptr;
}

Handle<Node> Routes::shopPage() {
    noRoute("the shop");
    return nullptr;
}

Handle<Node> Routes::playerCard(int, std::int64_t) {
    noRoute("the personal card");
    return nullptr;
}

void Routes::tellStory(int) {
    noRoute("the story dialogue");
}

Routes& routes() {
    static Routes none;
    return Seam<Routes>::isConnected() ? Seam<Routes>::get() : none;
}

} // namespace mirvo
