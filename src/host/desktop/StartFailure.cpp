/*
 * Builds the messages for a game that cannot start and delivers them. A caller takes a
 * StartFailure from one of the builders and hands it to reportStartFailure, which prints both
 * languages, opens a box if the environment allows one, and gives back the exit code. No state is
 * kept between calls.
 */
#include "host/desktop/StartFailure.h"

#include "host/desktop/MessageBox.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mirvo::desktop {
namespace {

constexpr char kTitle[] = "答题星球 (Mirvo)";

// An empty variable counts as unset, so DISPLAY="" alone promises no display.
bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

/// Whether a message box can open: there is a desktop's display, and no other video driver was asked for (with
/// the dummy one, or one that draws off the screen, no player could see the box, nor close it).
bool boxesCanOpen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The driver's name must match exactly: "offscreen" rules the box out even when DISPLAY is
    // ":0", while an unset or empty driver leaves the choice to the display variables.
    if (driver && *driver && std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0) {
        return false;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

StartFailure profileInUse(const std::filesystem::path& folder) {
    return {
        fmt::format("Mirvo is already running with the data in {}: switch to its window, or close it and start "
                    "again",
                    folder.string()),
        fmt::format("答题星球已经在运行，正使用 {} 中的数据：请切换到它的窗口，或把它关掉后再启动。", folder.string())};
}

StartFailure profileUnwritable(const std::filesystem::path& folder, const std::string& why) {
    return {fmt::format("{}: make {} writable, or choose another folder with --data-dir", why, folder.string()),
            fmt::format("无法在 {} 中写入游戏数据（{}）：请让这个文件夹可写，或用 --data-dir 选另一个文件夹。",
                        folder.string(), why)};
}

StartFailure noChineseFont() {
    return {
        "No font for Chinese text was found: install Noto Sans CJK SC (on Debian and Ubuntu: sudo apt install "
        "fonts-noto-cjk) and start again",
        "找不到显示中文的字体：请安装 Noto Sans CJK SC（Debian 和 Ubuntu：sudo apt install fonts-noto-cjk）后再启动。"};
}

StartFailure noDisplay(const std::string& why) {
    return {fmt::format("No display to open the window on ({}): start the game from a desktop session", why),
            fmt::format("没有可以打开窗口的显示器（{}）：请在桌面会话中启动游戏。", why)};
}

// The reason is the whole English message, so it must read well alone; the Chinese text only
// quotes it at the end.
StartFailure keyStoreUnreachable(const std::string& why) {
    return {why, fmt::format("桌面的密钥库无法使用，它保存着这个档案的密码：请启动它后再试。（{}）", why)};
}

StartFailure otherFailure(const std::string& english) {
    return {english, fmt::format("答题星球无法启动：{}", english)};
}

int reportStartFailure(const StartFailure& failure) {
    // Printed before the box, which holds this call until the player closes it.
    std::fprintf(stderr, "mirvo: %s / %s\n", failure.english.c_str(), failure.chinese.c_str());
    if (boxesCanOpen()) {
        showMessageBox(kTitle, failure.chinese, failure.english);
    }
    return 1;
}

} // namespace mirvo::desktop
