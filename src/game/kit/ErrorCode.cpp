/*
 * Turns result codes of the servers into text for the player. The constructor copies a constant
 * table into a map, which is only read afterwards; textOf() answers from it, and
 * VerificationResult() takes an empty answer as the sign to stay silent.
 */
#include "game/kit/ErrorCode.h"

#include "engine/Log.h"
#include "game/kit/Routes.h"

namespace mirvo {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// Codes 108 and 112 use the shared constants because the message box compares their bytes; a text
// typed here instead would cut its OK button off from its action.
constexpr ErrorText kErrors[] = {
    {1, "操作失败"},
    {100, "游戏版本不匹配"},
    {101, "资源版本不匹配"},
    {102, "账号密码验证失败"},
    {103, "服务器未开启"},
    {104, "服务器繁忙"},
    {105, "服务器异常"},
    {106, "无效Session"},
    {107, "加载账号失败"},
    {108, kAskForcedLoginText},
    {109, "账号为空"},
    {110, "密码不正确"},
    {111, "账号已注册"},
    {112, kLoggedInElsewhereText},
    {113, "SDK验证失败"},
    {114, "账号不存在或密码错误"},
    {115, "服务器人数已满"},
    {120, "新玩家"},
    {150, "名字非法"},
    {201, "购买失败"},
    {300, "信息不存在"},
    {301, "邮件已读"},
    {320, "用户ID不存在"},
    {400, "分数异常"},
    {401, "星星异常"},
    {402, "题目异常"},
    {403, "答案异常"},
    {450, "匹配服务器不存在"},
    {451, "挑战信息已失效"},
    {452, "对方正在独自答题，答完后可在对战信息中应战"},
    {825, "意见反馈次数已用完"},
    {826, "每日脑力奖励次数限制"},
    {827, "已经领取过该奖励"},
    {840, "输入账号ID有误"},
    {841, "玩家不在线"},
    {847, "服务器类型不匹配"},
    {884, "摇一摇次数限制"},
    {885, "摇一摇中奖次数限制"},
    {940, "数据为空"},
    {4533, "网络异常"},
    {9999, "未知错误"},
};

} // namespace

ErrorCode::ErrorCode() {
    InitError();
}

void ErrorCode::InitError() {
    for (const ErrorText& row : kErrors) {
        // emplace() keeps the first entry, so a code repeated further down the table would have no
        // effect.
        m_errors.emplace(row.code, row.text);
    }
}

std::string ErrorCode::textOf(int code) const {
    const auto found = m_errors.find(code);
    return found == m_errors.end() ? std::string() : found->second;
}

void ErrorCode::VerificationResult(int code) {
    // Logged before the lookup, so a code without text still leaves a trace.
    log::debug("errorCode:{}", code);
    if (const std::string text = textOf(code); !text.empty()) {
        showUnaskedTip(text);
    }
}

} // namespace mirvo
