// The login screen's configuration: the update page of any text, and the login-server list of any bytes that
// it keeps in the profile, read by the real game on its login screen.

#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/LoginLayer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t kMaxPage = 40;
constexpr char kListFile[] = "LoginInfo.plist";

std::unique_ptr<mirvo::drive::Driver> startGame() {
    auto driver = std::make_unique<mirvo::drive::Driver>();
    if (!driver->waitFor("快速登录")) {
        std::fprintf(stderr, "the login screen did not show\n");
        std::abort();
    }
    return driver;
}

/// The game, made in one go so that it ends before the game's services at exit, and started before the first
/// input so that its start, long under the sanitizers, counts against no input's time.
mirvo::drive::Driver& game() {
    static const std::unique_ptr<mirvo::drive::Driver> driver = startGame();
    return *driver;
}

mirvo::LoginLayer* loginLayer() {
    for (const auto& child : mirvo::Director::getInstance()->runningScene()->children()) {
        if (auto* layer = dynamic_cast<mirvo::LoginLayer*>(child.get())) {
            return layer;
        }
    }
    std::fprintf(stderr, "the login screen is gone\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace mirvo;
    drive::Driver& driver = game();
    FuzzedDataProvider data(bytes, size);

    HttpResponse page{.tag = "GET_CHECK_UPDATE", .succeeded = true, .status = 200};
    page.body = data.ConsumeRandomLengthString(kMaxPage);
    const std::string list = data.ConsumeRemainingBytesAsString();
    const std::string path = (FileUtils::getInstance()->writablePath() / kListFile).string();
    if (!LoginLayer::copyStringData(path, list)) {
        std::abort();
    }
    DataManagement::setXmlString(keys::kLoginInfoAddress, path);

    LoginLayer& layer = *loginLayer();
    const std::vector<Handle<Node>> before = layer.children();
    layer.onHttpRequestGetCheckUpdate(page);
    // The downloads that the page asks for come and are kept.
    driver.step(0.2);
    // The failure spinners and their error boxes would pile up over a long run; the next input starts without.
    const std::vector<Handle<Node>> after = layer.children();
    for (const Handle<Node>& child : after) {
        if (std::find(before.begin(), before.end(), child) == before.end()) {
            child->removeFromParent();
        }
    }
    return 0;
}
