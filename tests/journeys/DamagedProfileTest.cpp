// A profile whose files were damaged while the game was away: its settings, or a page of its own servers'
// database. The player is told what happened and where, and keeps the account.

#include "host/desktop/InProcessServer.h"
#include "journeys/Journey.h"
#include "server/Database.h"

#include <cstdlib>
#include <fstream>

namespace mirvo::test {
namespace {

class DamagedProfile : public Journey {
protected:
    /// The text of a shown node that begins with `start`, or the empty text.
    std::string shownBeginning(std::string_view start) {
        for (const auto& node : driver().nodes()) {
            if (node.text.starts_with(start)) {
                return node.text;
            }
        }
        return {};
    }
    std::string waitForBeginning(std::string_view start, double seconds) {
        runUntil([&] { return !shownBeginning(start).empty(); }, seconds);
        return shownBeginning(start);
    }
    /// A picture of the screen for a person to look at, where MIRVO_SHOTS names a folder.
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("MIRVO_SHOTS")) {
            EXPECT_TRUE(driver().shot(std::filesystem::path(folder) / (name + ".png")));
        }
    }
    /// Overwrites the first page of a table of the profile's own database, as a failing disk would.
    static void damageTable(const std::filesystem::path& database, std::string_view table) {
        std::int64_t root = 0;
        std::int64_t pageSize = 0;
        {
            auto opened = server::Database::open(database);
            root = opened->integer("SELECT rootpage FROM sqlite_master WHERE name = ?", table).value_or(0);
            pageSize = opened->integer("PRAGMA page_size").value_or(0);
        }
        ASSERT_GT(root, 1);
        ASSERT_GT(pageSize, 0);
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((root - 1) * pageSize);
        const std::string garbage(static_cast<std::size_t>(pageSize), '\xa5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        ASSERT_TRUE(file.good());
    }
};

TEST_F(DamagedProfile, DamagedSettingsAreToldAndTheNextStartTakesTheSameAccountBack) {
    joinAs("小明同学");
    restartAfter([this] {
        std::ofstream(profile() / "settings.plist", std::ios::trunc) << "<?xml version=\"1.0\"?><plist><dict><key>acc";
    });
    const std::string note = waitForBeginning("设置文件已损坏", 10);
    ASSERT_FALSE(note.empty()) << "nothing says what became of the settings";
    EXPECT_NE(note.find((profile() / "settings.plist.damaged-").string()), std::string::npos) << note;
    EXPECT_NE(note.find("本机存档中的账号仍在"), std::string::npos) << note;
    shot("damaged-settings");
    tap("确  定");
    comeBack();
    waitFor("小明同学");
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
}

TEST_F(DamagedProfile, ADamagedPageOfTheProfilesDatabaseIsToldWithWhereItLies) {
    joinAs("小红同学");
    const auto database = desktop::InProcessServer::dataFolder(profile()) / "mirvo-server.sqlite";
    ASSERT_TRUE(std::filesystem::exists(database));
    restartAfter([&] { damageTable(database, "sign_ins"); });
    waitFor("开始游戏");
    tap("开始游戏");
    const std::string told = waitForBeginning("本机存档已损坏", 15);
    ASSERT_FALSE(told.empty()) << "the damage is not told";
    EXPECT_NE(told.find(database.string()), std::string::npos) << told;
    EXPECT_FALSE(shows("您的网络异常!"));
    shot("damaged-database");
    // No endless logging in again on data that cannot be read: the wait ends in the box that says why.
    tap("确  定");
    step(6);
    EXPECT_EQ(shownBeginning("本机存档已损坏"), told);
    EXPECT_TRUE(shows("重  连"));
    shot("damaged-database-wait");
}

} // namespace
} // namespace mirvo::test
