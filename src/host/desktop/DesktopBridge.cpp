#include "host/desktop/DesktopBridge.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "game/kit/Routes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>

namespace mirvo::desktop {
namespace {

constexpr char kDeviceIdFile[] = "device-id";
constexpr std::size_t kDeviceIdLength = 16;
constexpr char kShareEnd[] = "share-end";
/// What the player is told of a share, above its text: on the desktop it goes to the clipboard.
constexpr char kSharedText[] = "分享的内容已复制，可以粘贴给好友：\n";

bool isDeviceId(const std::string& text) {
    return text.size() == kDeviceIdLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

} // namespace

DesktopBridge::DesktopBridge(Clipboard& clipboard, std::filesystem::path profile)
    : m_clipboard(clipboard), m_profile(std::move(profile)) {
    Seam<HostBridge>::connect(this);
}

DesktopBridge::~DesktopBridge() {
    if (Director* director = Director::existingInstance()) {
        director->scheduler().unschedule(this, kShareEnd);
    }
    Seam<HostBridge>::connect(nullptr);
}

void DesktopBridge::reportDevice() {
    host::getImei(deviceId());
    host::getNetState("1");
}

std::string DesktopBridge::deviceId() const {
    const auto file = m_profile / kDeviceIdFile;
    std::string kept;
    if (std::ifstream in(file); in >> kept && isDeviceId(kept)) {
        return kept;
    }
    // A new profile gets an id of its own, drawn from the system rather than the game's seeded stream, so that
    // two profiles never share one. It is written whole or not at all.
    std::random_device system;
    const std::uint64_t bits = (static_cast<std::uint64_t>(system()) << 32) | system();
    std::string id = fmt::format("{:016x}", bits);
    const auto partial = file.string() + ".new";
    std::error_code error;
    if (std::ofstream out(partial, std::ios::trunc); out << id << '\n' && out.flush()) {
        out.close();
        std::filesystem::rename(partial, file, error);
    } else {
        error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
        log::warning("The device id could not be kept in the profile ({}); it changes at the next start",
                     error.message());
    }
    return id;
}

void DesktopBridge::shake() {
    if (m_reportShakes) {
        host::getGiftResult();
    }
}

std::string DesktopBridge::gestureHint(PhoneGesture gesture) const {
    switch (gesture) {
    case PhoneGesture::Shake:
        return "电脑上按空格键摇一摇";
    case PhoneGesture::ReturnFromShare:
        return "电脑上分享的文字复制到剪贴板，马上算作分享成功";
    }
    return {};
}

void DesktopBridge::call(int code, int second, const std::string& text, const std::string& extra) {
    switch (code) {
    case HOST_START_SHAKE:
        m_reportShakes = true;
        break;
    case HOST_STOP_SHAKE:
        m_reportShakes = false;
        break;
    case HOST_COPY:
        m_clipboard.setText(text);
        break;
    case HOST_SHARE:
        // The desktop has no social apps: the text goes to the clipboard, the picture stays where the game saved
        // it, and the share has ended well. A phone's host reports the end later, never within the call.
        m_clipboard.setText(text);
        showUnaskedTip(kSharedText + text);
        log::info("Shared to the clipboard; the picture is {}", extra);
        Director::getInstance()->scheduler().schedule(
            this, kShareEnd, [](float) { host::SharedSuccseeIsOk("1"); }, 0, 1);
        break;
    case HOST_OPEN_SOCIAL_APP:
        log::info("A phone would open its social messaging app here");
        break;
    default:
        log::warning("The desktop host knows no call {} ({})", code, second);
        break;
    }
}

} // namespace mirvo::desktop
