// A new player's walk through every screen of the main menu and the popups on the way, written as pictures into
// build/tour/ with a contact sheet of them all, for a person to look at beside the art standard.

#include "BuildPaths.h"
#include "engine/sdl/SdlImageCodec.h"
#include "journeys/Journey.h"
#include "journeys/RoadWalk.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

/// Pictures of the tour, side by side at a quarter of their size, in the order they were taken.
class ContactSheet {
public:
    static constexpr int kColumns = 8;
    static constexpr int kShrink = 4;

    void add(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (auto image = m_codec.decode(std::as_bytes(std::span(bytes)))) {
            m_pictures.push_back(shrunk(*image));
        }
    }
    bool write(const std::filesystem::path& file) const {
        if (m_pictures.empty()) {
            return false;
        }
        const int cellWidth = m_pictures.front().width;
        const int cellHeight = m_pictures.front().height;
        const int rows = (static_cast<int>(m_pictures.size()) + kColumns - 1) / kColumns;
        Image sheet{.width = kColumns * cellWidth, .height = rows * cellHeight};
        sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            const Image& picture = m_pictures[i];
            const int left = static_cast<int>(i % kColumns) * cellWidth;
            const int top = static_cast<int>(i / kColumns) * cellHeight;
            for (int y = 0; y < std::min(picture.height, cellHeight); ++y) {
                std::copy_n(&picture.pixels[static_cast<std::size_t>(y) * picture.width * 4],
                            std::min(picture.width, cellWidth) * 4,
                            &sheet.pixels[(static_cast<std::size_t>(top + y) * sheet.width + left) * 4]);
            }
        }
        return m_codec.writePng(sheet, file.string());
    }

private:
    /// Every fourth pixel of every fourth row, opaque.
    static Image shrunk(const Image& image) {
        Image small{.width = image.width / kShrink, .height = image.height / kShrink};
        small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * 4);
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                const std::size_t from = (static_cast<std::size_t>(y * kShrink) * image.width + x * kShrink) * 4;
                const std::size_t to = (static_cast<std::size_t>(y) * small.width + x) * 4;
                std::copy_n(&image.pixels[from], 3, &small.pixels[to]);
                small.pixels[to + 3] = 255;
            }
        }
        return small;
    }

    SdlImageCodec m_codec;
    std::vector<Image> m_pictures;
};

class Tour : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        m_folder = mirvo::test::tourDir();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        EXPECT_TRUE(m_sheet.write(m_folder / "contact-sheet.png"));
        Journey::TearDown();
    }

    /// Writes the screen as the next picture of the tour.
    void picture(const std::string& name) {
        const auto file = m_folder / fmt::format("{:02}-{}.png", ++m_count, name);
        ASSERT_TRUE(driver().shot(file)) << file;
        m_sheet.add(file);
    }

    /// A tab of a screen and the name of its picture: the tab is tapped by its text, or else by its picture.
    struct Tab {
        const char* tab;
        const char* name;
    };

    /// Opens a screen of the main menu by its button, pictures it and each of its further tabs, and goes back to the
    /// menu by its own way back.
    void visit(const std::string& button, const std::string& name, std::initializer_list<Tab> tabs = {}) {
        SCOPED_TRACE(name);
        tap(button);
        step(1.5);
        picture(name);
        for (const Tab& tab : tabs) {
            if (shows(tab.tab)) {
                tap(tab.tab);
            } else {
                tapPicture(tab.tab);
            }
            step(1);
            picture(fmt::format("{}-{}", name, tab.name));
        }
        leave();
    }
    /// Whatever way back the screen shows: its back arrow, its close button, or the menu again.
    void leave() {
        for (int attempt = 0; attempt < 4 && !onTheMenu(); ++attempt) {
            if (!tapWayBack()) {
                break;
            }
            step(1);
        }
        EXPECT_TRUE(onTheMenu()) << "still on " << driver().sceneClass();
    }
    /// Taps the topmost way back: a back arrow, a close button or a button that ends a notice.
    bool tapWayBack() {
        static const std::set<std::string> ways = {"PublicUI/go_back.png",
                                                   "PublicUI/go_back1.png",
                                                   "Exchange/back.png",
                                                   "关 闭",
                                                   "关闭",
                                                   "返回",
                                                   "确定",
                                                   "知道了"};
        const auto nodes = driver().nodes();
        const auto way = std::find_if(nodes.rbegin(), nodes.rend(), [](const drive::Driver::NodeInfo& node) {
            return ways.contains(node.picture) || ways.contains(node.text);
        });
        if (way == nodes.rend()) {
            return false;
        }
        driver().tap({way->box.origin.x + way->box.size.width / 2, way->box.origin.y + way->box.size.height / 2});
        return true;
    }
    /// Whether the main menu shows, with no page or popup over it.
    bool onTheMenu() {
        if (driver().sceneClass() != "MainMenuScene") {
            return false;
        }
        const auto nodes = driver().nodes();
        return std::none_of(nodes.begin(), nodes.end(), [](const auto& node) {
            return node.className == "BlockLayer" || node.className == "GameCapacity";
        });
    }

private:
    std::filesystem::path m_folder;
    ContactSheet m_sheet;
    int m_count = 0;
};

TEST_F(Tour, ANewPlayerLooksAtEveryScreenOfTheMenu) {
    step(0.5);
    picture("logo");
    waitFor("快速登录");
    picture("login");
    tap("账号登录");
    waitFor("注  册");
    settle();
    picture("account-login");
    tap("注  册");
    settle();
    picture("register");
    restart();

    waitFor("快速登录");
    tap("快速登录");
    waitFor("GO");
    settle();
    picture("name-and-city");
    tap("请输入昵称");
    type("小明同学");
    tap("GO");
    // The first login tells the new player's story, which leads into the guided duel.
    ASSERT_TRUE(runUntil([this] { return driver().sceneClass() == "Newhandanimation"; }, 20));
    step(5);
    picture("new-player-story");
    passTheFirstDuel();
    settle();
    picture("growth-tutorial");
    RoadWalk(driver()).passTheTutorial();
    waitFor("知道了");
    settle();
    picture("announcements");
    tap("知道了");
    waitFor("领取奖励");
    settle();
    picture("sign-in");
    tap("领取奖励");
    waitFor("恭喜您获得");
    settle();
    picture("sign-in-reward");
    tap("确定");
    tap("关 闭");
    settle();
    picture("main-menu");

    // The menu's buttons by their tags: their captions lie under them, outside the button.
    visit("300", "achievements");
    visit("301", "tasks", {{"每周任务", "weekly"}, {"每月任务", "monthly"}});
    visit("302", "friends");
    visit("303", "mail");
    visit("304", "ranking", {{"全国榜", "national"}, {"连胜榜", "streaks"}, {"酱油榜", "fewest-wins"}});
    visit("305", "shake");
    visit("306", "own-card");
    visit("307", "settings", {{"查看账号", "account"}});
    visit("307", "settings", {{"礼品兑换码", "gift-code"}});
    visit("308", "exchange", {{"话费", "phone-credit"}, {"实物", "goods"}});
    visit("310", "shop", {{"钻石", "diamonds"}, {"金币", "gold"}, {"导师", "mentors"}});
    visit("311", "activities",
          {{"GameActivitiesLayer/Gameactivityhaiyou02.png", "duels"},
           {"GameActivitiesLayer/GameActivitytibuchong01.png", "stamina"}});
    visit("309", "challenges");
    visit("成长之路", "growth-road");
    visit("万人PK", "duel-topics");
    visit("全民竞技", "competition");
}

} // namespace
} // namespace mirvo::test
