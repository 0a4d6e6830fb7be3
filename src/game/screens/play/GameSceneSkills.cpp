// The mentor skills in the scene: a press asks the server to use the item, a poll waits for its confirmation,
// and only then is the card spent and the skill played: belko makes the opponent's candidates blink, kalep
// strikes out wrong candidates, delvo fills the selected word in, selka shuffles the opponent's candidates. The
// scene also plays the skills that the opponent uses on the player.

#include "engine/Actions.h"
#include "engine/NotificationCentre.h"
#include "engine/Random.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/play/BoardLayout.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/PlayNames.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace mirvo {
namespace {

// Each waiting skill looks for its answer five times a second.
constexpr float kPollSeconds = 0.2f;
// Schedule names, one per skill button: button 1 uses entry 0. A poll is started and stopped under
// the same name, so the order here must match the button numbers.
constexpr const char* kPolls[] = {"UseItemjudge_1", "UseItemjudge_2", "UseItemjudge_3", "UseItemjudge_4"};
/// The most wrong candidates one kalep strikes out.
constexpr int kKalepStrikes = 8;
constexpr float kStrikePictureSeconds = 1.0f;
constexpr float kStrikeCharacterSeconds = 0.1f;
constexpr int kEffectZ = 2;
constexpr int kHeadHitAnimation = 4;

/// Spends one card of the item, if there is one to spend.
void spendCard(int item) {
    auto& items = store().m_mapItemNum;
    // An item the store doesn't list is left unlisted, because find inserts nothing.
    if (const auto found = items.find(item); found != items.end()) {
        // A count of 0 stays 0 rather than going negative.
        found->second = std::max<std::int64_t>(0, found->second - 1);
    }
}

// Takes one from the board's own allowance of skill uses, which is counted apart from the cards in
// the store.
void spendUse(ModeManage& board) {
    board.SetCanBeUsedItemNum(board.GetCanBeUsedItemNum() - 1);
}

// Buttons count from 1 and the notification table from 0, so button 3 posts entry 2.
void announce(int button) {
    NotificationCentre::getInstance()->post(kNotificationUpdateDaoshi[button - 1]);
}

void countTask() {
    store().LookForTask(TASK_USE_MENTOR, 1);
}

// Splits the selected word's answer into one string per character, so that entry k can be set
// against the k-th cell of the word and compared with a candidate's text.
std::vector<std::string> charactersOfSelectedAnswer(ModeManage& board) {
    std::vector<std::string> characters;
    Jiezi(board.GetAnswerFormXml(board.GetAnswerId()), characters);
    return characters;
}

/// In a tutorial the own-board skills only point at candidates, for the finger to show: they solve nothing.
bool guidanceOnly() {
    // The growth-road guide flag counts in any mode, the newbie guide flag only in GAME_PVP.
    const DataManagement& data = store();
    return data.getIsPVENewbieGuide() || (data.GetGameMode() == GAME_PVP && data.getIsNewbieGuide());
}

} // namespace

// An empty chain gives false as well, so this also blocks kalep and delvo while no word is
// selected.
bool GameScene::chainHasOpenCell() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return false;
    }
    const CellList& chain = board->GetChosenBlockVec();
    return std::any_of(chain.begin(), chain.end(), [](const Handle<BlockSp>& cell) { return !cell->GetIsRight(); });
}

// ---- Presses ----

void GameScene::DaoshiSkill_belko() {
    ModeManage* board = ModeManage::existingInstance();
    // The flag is set only once the use is confirmed; until then requestSkill turns repeated
    // presses away.
    if (!board || board->GetIsUseDaoshi_1()) {
        return;
    }
    requestSkill(1, kItemBelko);
}

void GameScene::DaoshiSkill_kalep() {
    ModeManage* board = ModeManage::existingInstance();
    // In GAME_PVE this flag is not set by UseItemjudge_2, so there kalep stays available for
    // further words. An open cell is required because a solved word needs no help.
    if (!board || board->GetIsUseDaoshi_2() || !chainHasOpenCell()) {
        return;
    }
    requestSkill(2, kItemKalep);
}

void GameScene::DaoshiSkill_delvo() {
    ModeManage* board = ModeManage::existingInstance();
    // Only in GAME_PVP does an earlier use of delvo block the press itself; the other modes ask
    // just for an open cell in the selected word.
    if (!board || !chainHasOpenCell() || (store().GetGameMode() == GAME_PVP && board->GetIsUseDaoshi_3())) {
        return;
    }
    requestSkill(3, kItemDelvo);
}

void GameScene::DaoshiSkill_selka() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board || board->GetIsUseDaoshi_4()) {
        return;
    }
    // Unlike the other three skills, selka shows its effect and disables its button on the press,
    // before any answer; UseItemjudge_4 therefore doesn't touch the button.
    MusicManager::getInstance()->playEffect(Sound::Ansor1);
    m_gameUI->CanBeUseDaoshi4(false);
    m_gameUI->SelkaPlayEffect();
    requestSkill(4, kItemSelka);
}

// Chooses how the use is confirmed, queues the button and starts its poll. The board must exist,
// since the mail case uses it unchecked; the four press handlers see to that.
void GameScene::requestSkill(int button, int itemId) {
    // A second press while the first waits for its answer would pay twice for one skill.
    if (std::find(m_skillRequests.begin(), m_skillRequests.end(), button) != m_skillRequests.end()) {
        return;
    }
    const DataManagement& data = store();
    // These two change the player's own candidates and take their own route in GAME_PVE and
    // GAME_FD; belko and selka fall through to the later cases.
    const bool ownBoard = itemId == kItemKalep || itemId == kItemDelvo;
    const EnumGameTpye mode = data.GetGameMode();
    bool send = true;
    ConnectionKind connection = ConnectionKind::Battle;
    // The cases are tried in this order, and several end alike.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (mode == GAME_PVE && ownBoard) {
        // This comes before the mail test, so kalep in GAME_PVE goes to the platform connection
        // even when the mail flag is set, while belko there would take the mail case.
        connection = ConnectionKind::Platform;
    } else if (mode == GAME_FD && ownBoard) {
        send = false;
    } else if (data._isMailChallenge) {
        // A challenge by mail reports its items with its result: the use counts and plays at once.
        ModeManage::existingInstance()->m_UseItem_map[itemId] += 1;
        // The button must be queued here too, because takeSkillAnswer gives a confirmation only to
        // the button at the front.
        m_skillRequests.push_back(button);
        confirmWithoutServer(itemId);
        send = false;
    } else if (data.getIsNewbieGuide()) {
        send = false;
    } else if (data.GetIsMatchMatine()) {
        connection = ConnectionKind::Platform;
    }
    // NOLINTEND(bugprone-branch-clone)
    if (send) {
        // The queue keeps the order of sending, which is how takeSkillAnswer matches answers to
        // skills.
        m_skillRequests.push_back(button);
        msg::PlayerUseItem request;
        request.set_item_id(static_cast<std::uint64_t>(itemId));
        sendRequest(connection, MessageId::PlayerUseItem, request);
    }
    // Turns the button number back into its poll method; the default branch stands for button 4.
    const auto poll = [this, button](float seconds) {
        switch (button) {
        case 1:
            UseItemjudge_1(seconds);
            break;
        case 2:
            UseItemjudge_2(seconds);
            break;
        case 3:
            UseItemjudge_3(seconds);
            break;
        default:
            UseItemjudge_4(seconds);
            break;
        }
    };
    // The confirming method stops this poll by the same name, and takeSkillAnswer stops it after a
    // refusal.
    schedule(kPolls[button - 1], poll, kPollSeconds);
}

// The item id is ignored: a confirmation in the store names no skill, and the order of
// m_skillRequests decides whose it is.
void GameScene::confirmWithoutServer(int) {
    store().SetIsUsedItem(true);
}

// Has three results: nullopt while this button has no answer yet, true when the use is granted,
// false when it is refused.
std::optional<bool> GameScene::takeSkillAnswer(int button) {
    // The store's answer doesn't say which item it is for, so only the oldest request may take it.
    // With belko and then kalep pressed the queue is 1, 2, and kalep's poll gets nullopt until
    // belko's answer has been taken.
    if (m_skillRequests.empty() || m_skillRequests.front() != button) {
        return std::nullopt;
    }
    const std::optional<bool> granted = store().takeItemUseAnswer();
    if (granted) {
        // Removed on a refusal as well, or the skills queued behind it would never get their turn.
        m_skillRequests.pop_front();
        if (!*granted) {
            // Refused: nothing is spent or played, and a new press asks again.
            unschedule(kPolls[button - 1]);
        }
    }
    return granted;
}

// ---- Confirmations ----

void GameScene::UseItemjudge_1(float) {
    ModeManage* board = ModeManage::existingInstance();
    // Comparing with true sends both nullopt and a refusal back. The answer is asked for last, so
    // a poll that stops at an earlier test leaves it and the queue untouched.
    if (!board || board->GetIsUseDaoshi_1() || takeSkillAnswer(1) != true) {
        return;
    }
    spendCard(kItemBelko);
    spendUse(*board);
    announce(1);
    // From here on a new press returns at once, for as long as this board keeps the flag.
    board->SetIsUseDaoshi_1(true);
    unschedule(kPolls[0]);
    m_gameUI->BelkoDianXuanEffect();
    MusicManager::getInstance()->playEffect(Sound::Belko1);
    // Only the throw is shown here; this player's own candidates are not touched.
    BelkoPlayEffect();
    countTask();
    SaveDaoshiSkillId(kItemBelko);
    m_gameUI->CanBeUseDaoshi1(false);
}

void GameScene::UseItemjudge_2(float) {
    ModeManage* board = ModeManage::existingInstance();
    // The same gate as in UseItemjudge_1: no board, a used skill, a missing answer and a refusal
    // all end here.
    if (!board || board->GetIsUseDaoshi_2() || takeSkillAnswer(2) != true) {
        return;
    }
    spendCard(kItemKalep);
    spendUse(*board);
    kalepSkill();
    announce(2);
    // On the growth road the flag stays clear, so kalep can be asked for again.
    if (store().GetGameMode() != GAME_PVE) {
        board->SetIsUseDaoshi_2(true);
    }
    unschedule(kPolls[1]);
    countTask();
    m_gameUI->CanBeUseDaoshi2(false);
}

void GameScene::UseItemjudge_3(float) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board || board->GetIsUseDaoshi_3() || takeSkillAnswer(3) != true) {
        return;
    }
    spendCard(kItemDelvo);
    // Runs before the board is used again, since it ends in GameJudge.
    DelvoSkill();
    // Delvo's judge may have ended the game's board; what is left of it is found again.
    board = ModeManage::existingInstance();
    if (board) {
        spendUse(*board);
    }
    announce(3);
    // The board is tested again because it may be gone by now; the announcement, the poll and the
    // button don't depend on it.
    if (board && store().GetGameMode() != GAME_PVE) {
        board->SetIsUseDaoshi_3(true);
    }
    unschedule(kPolls[2]);
    countTask();
    m_gameUI->CanBeUseDaoshi3(false);
}

void GameScene::UseItemjudge_4(float) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board || board->GetIsUseDaoshi_4() || takeSkillAnswer(4) != true) {
        return;
    }
    m_gameUI->SelkaAttackEffect();
    spendCard(kItemSelka);
    spendUse(*board);
    announce(4);
    // Set in every mode, unlike the flags of kalep and delvo.
    board->SetIsUseDaoshi_4(true);
    unschedule(kPolls[3]);
    countTask();
    // Has an effect only in GAME_PVE, where the skill is noted under the selected word.
    SaveDaoshiSkillId(kItemSelka);
}

// ---- The skills ----

void GameScene::kalepSkill() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    // Read before the loop, so all candidates are checked against the same word.
    const std::vector<std::string> answer = charactersOfSelectedAnswer(*board);
    SaveDaoshiSkillId(kItemKalep);
    const bool hintsOnly = guidanceOnly();
    const bool growthRoad = store().GetGameMode() == GAME_PVE;
    ButtonList& buttons = board->GetChoseWordMenu();
    // The shuffle works on positions, so the board's own button list keeps its order.
    std::vector<std::size_t> order(buttons.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Draws each slot's position from those not yet fixed. With three buttons, slot 2 swaps with
    // one of 0 to 2, then slot 1 with 0 or 1.
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<std::size_t>(random().below(static_cast<int>(i)))]);
    }
    int struck = 0;
    for (const std::size_t position : order) {
        // With fewer than eight wrong candidates the loop simply runs out and strikes those there
        // are.
        if (struck == kKalepStrikes) {
            break;
        }
        ChoseWordMenu& button = *buttons[position];
        // The test below goes by text, so each copy of a character that the answer contains is
        // spared, even a surplus one.
        const std::string& character = button.GetWord().text();
        // A blank button or one already struck out is no candidate to take away.
        if (character.empty() || button.GetIsErrorWord() ||
            std::find(answer.begin(), answer.end(), character) != answer.end()) {
            continue;
        }
        // A tutorial collects the places for the finger and leaves the buttons as they are.
        if (hintsOnly) {
            m_shouzhiPosVec2.push_back(button.position());
        } else {
            button.SetErrorWord(kStrikePictureSeconds, kStrikeCharacterSeconds);
            // DelvoSkill skips buttons with this flag, so a struck candidate isn't picked again.
            button.SetMenuIsRight(true);
        }
        if (growthRoad) {
            const int index = button.GetInitData().Index;
            // The growth road notes the struck candidates per word, with the index as both key and
            // value: button 12 under answer 7 is stored as [7][12] = 12.
            board->GetchooseWordManage_kalep()[board->GetAnswerId()][index] = index;
        }
        // Hints count too, so a tutorial points at eight candidates at most.
        ++struck;
    }
}

void GameScene::DelvoSkill() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const std::vector<std::string> answer = charactersOfSelectedAnswer(*board);
    const bool hintsOnly = guidanceOnly();
    const bool growthRoad = store().GetGameMode() == GAME_PVE;
    const int answerId = board->GetAnswerId();
    // A copy of the chain, so the loop doesn't depend on the board's list staying unchanged.
    const CellList chain = board->GetChosenBlockVec();
    // Cell k gets character k; the shorter of the two lists sets the end, so neither is read past
    // its last entry.
    for (std::size_t k = 0; k < chain.size() && k < answer.size(); ++k) {
        if (!hintsOnly) {
            chain[k]->SetWord(answer[k]);
            chain[k]->SetIsRight(true);
            chain[k]->BlockSetColor(kSolvedGreen);
        }
        for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
            // A button already marked right is passed over, so a repeated character uses a second
            // button: for A, B, A the first A is marked at k = 0 and the other one is found at k =
            // 2.
            if (button->GetWord().text() != answer[k] || button->GetMenuIsRight()) {
                continue;
            }
            if (hintsOnly) {
                m_shouzhiPosVec.push_back(button->position());
            } else {
                button->PlayRightAnswerEffect();
                button->SetMenuIsRight(true);
            }
            if (growthRoad) {
                const int index = button->GetInitData().Index;
                board->GetchooseWordManage_delvo()[answerId][index] = index;
            }
            // One button per cell; without this, all copies of the character would be used up at
            // once.
            break;
        }
    }
    // In a tutorial nothing was filled in, so there is no answer to store and nothing to judge.
    if (hintsOnly) {
        return;
    }
    SaveDaoshiSkillId(kItemDelvo);
    std::string whole;
    for (const std::string& character : answer) {
        whole += character;
    }
    // try_emplace keeps an answer already stored for this word.
    board->GetcheckAnswerToServer().try_emplace(answerId, whole);
    // Must stay last: judging can end the board, and the pointer above may not be used afterwards.
    GameJudge();
}

void GameScene::SelkaSkill() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    MusicManager::getInstance()->playEffect(Sound::Ansor2);
    board->RandChoseWordMenu();
    const Vec2 origin = candidateOrigin();
    int place = 1;
    for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
        // Places are given in list order after RandChoseWordMenu, counted from 1, so each button
        // gets a panel place of its own.
        button->setPosition(PlaceToPoint(place++, kPanelStep, kPanelColumns, kPanelRows, origin));
    }
}

void GameScene::BelkoSkill() {
    if (ModeManage* board = ModeManage::existingInstance()) {
        for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
            button->MenuBlink(0, 0);
        }
    }
}

// Key and value are both the item id, so using a skill twice on one word leaves one entry. It
// files under the word selected at the time of the call.
void GameScene::SaveDaoshiSkillId(int itemId) {
    ModeManage* board = ModeManage::existingInstance();
    if (!board || store().GetGameMode() != GAME_PVE) {
        return;
    }
    board->GetDaoshiSkillManage()[board->GetAnswerId()][itemId] = itemId;
}

// Plays the effect of a skill the opponent used. Clearing the flag in each branch makes one use
// play once, however often this is called.
void GameScene::OppeneruseItem() {
    DataManagement& data = store();
    if (!data._isOpponentUseItem) {
        return;
    }
    if (data._opponentItemId == kItemSelka) {
        m_gameUI->selkaBeAttackedEffect();
        data._isOpponentUseItem = false;
    } else if (data._opponentItemId == kItemBelko) {
        m_gameUI->BelkoAttackEffect();
        data._isOpponentUseItem = false;
    }
}

// ---- The player's throws ----

void GameScene::BelkoPlayEffect() {
    // With a centre x of 320 and a top y of 1136 the throw starts at (64, 113.6), low on the left.
    const Vec2 from{0.2f * VisibleRect::center().x, 0.1f * VisibleRect::top().y};
    auto projectile = Sprite::createWithFrame("effect3_1.png");
    projectile->setRotation(-70);
    projectile->setPosition(from);
    addChild(projectile, kEffectZ);
    // Each throw removes its own sprite, so a second one in flight is not cut short.
    projectile->runAction(
        sequence(moveTo(0.5f, GameUI::opponentHeadPoint()), removeSelf(), callFunc([this] { MoveToHead(); })));
}

// Runs as the last step of the throw, when the projectile has reached the opponent's head and been
// removed.
void GameScene::MoveToHead() {
    auto hit = Sprite::create();
    hit->setPosition(GameUI::opponentHeadPoint());
    addChild(hit, kEffectZ);
    std::vector<ActionHandle> steps;
    if (auto animation = EffectManager::getInstance()->getAnimate(kHeadHitAnimation)) {
        steps.push_back(animation);
    }
    // Added whether or not the animation was found, so the empty sprite doesn't stay in the scene.
    steps.push_back(removeSelf());
    hit->runAction(sequence(std::move(steps)));
}

} // namespace mirvo
