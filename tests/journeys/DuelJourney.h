#pragma once

// A player's way through the duel screens by touch, on the game's own servers.

#include "journeys/Journey.h"

#include "journeys/DuelBoard.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace mirvo::test {

class DuelJourney : public Journey {
protected:
    static DataManagement& store() { return *DataManagement::getInstance(); }

    bool shows(std::string_view text) { return driver().waitFor(text, 0); }
    /// The wait overlay of a request lingers a moment after the answer.
    void settle() { step(0.5); }

    /// A new visitor with a name, on the main menu past its notices.
    void join(const std::string& name) {
        waitFor("快速登录");
        tap("快速登录");
        waitFor("GO");
        settle(); // the form slides in
        tap("请输入昵称");
        type(name);
        tap("GO");
        waitFor("成长之路", 20);
        settle();
        if (shows("知道了")) {
            tap("知道了");
            settle();
        }
        if (shows("领取奖励")) {
            tap("领取奖励");
            waitFor("恭喜您获得");
            tap("确定");
            tap("关 闭");
            settle();
        }
    }

    void tapPicture(const std::string& picture) {
        const auto nodes = driver().nodes();
        const auto found =
            std::find_if(nodes.rbegin(), nodes.rend(), [&](const auto& node) { return node.picture == picture; });
        ASSERT_NE(found, nodes.rend()) << "no " << picture;
        driver().tap(
            {found->box.origin.x + found->box.size.width / 2, found->box.origin.y + found->box.size.height / 2});
        settle();
    }

    /// From the matching screen through the seven questions, each answered, to the result screen.
    void playToTheResult() {
        ASSERT_TRUE(duel::runUntil(
            driver(), [] { return duel::game() != nullptr; }, 40))
            << "no game began";
        duel::answerAll(driver(), kDuelQuestions);
        waitFor("再来一局", 30);
        settle();
    }
};

} // namespace mirvo::test
