// Challenges of a named player, which go by mail. The challenger waits while the friend is online; an accept
// within that time starts a live game of the two. A friend who is offline or does not answer in time leaves the
// challenger to play alone, and the scores wait in the mail: accepting it later plays against them, and the
// challenger learns the outcome by mail. A refusal goes back to the challenger as a mail too.

#include "server/Duels.h"
#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"
#include "server/Social.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace mirvo::server {
namespace {

/// How long a challenger waits for an online friend's answer before playing alone.
constexpr std::int64_t kAnswerMilliseconds = kChallengeAnswerSeconds * std::int64_t{1000};
// Sent when a listed mail is missing or belongs to another player, and also when the requested
// option does not fit the mails, so the client cannot tell these cases apart.
constexpr std::uint32_t kNoSuchMail = 300;

/// Where a duel mail stands. A challenge is open while its challenger waits, then played alone, then recorded
/// until the friend accepts it; the outcome and the refusal are mails of their own.
enum class DuelMailState { Open = 0, PlayedAlone = 1, Recorded = 2, Accepted = 3, Outcome = 4, Refusal = 5 };

// describeDuelMail sends the title kept in the mail's row, so a change to these three does not
// reach mails already delivered.
constexpr char kChallengeTitle[] = "好友挑战";
constexpr char kOutcomeTitle[] = "挑战结果";
constexpr char kRefusalTitle[] = "拒绝挑战";

// One duel mail joined from `mails` and `duel_mails`. The owner is whoever has it in the inbox:
// the challenged friend for a challenge, the challenger for an outcome or a refusal.
struct DuelMail {
    std::uint64_t mailId = 0;
    std::uint32_t owner = 0;
    msg::MailType type = msg::PK_INFO;
    std::uint32_t challenger = 0;
    std::uint32_t challenged = 0;
    std::uint32_t topic = 0;
    // Set for challenges only; outcomes and refusals keep 0.
    std::uint32_t roomId = 0;
    std::vector<std::uint64_t> questions;
    // The challenger's scores in the order of the bouts, so the position carries meaning. Empty
    // until keepChallengerScores stores them.
    std::vector<std::uint32_t> scores;
    DuelMailState state = DuelMailState::Open;
    // Seen from the owner's side, and meaningful in a PK_RESULT mail only; other mails store the
    // default.
    msg::GameResultState outcome = msg::BISECT;
};

// Writes the numbers as a comma-separated list for a text column: 3, 5, 8 gives "3,5,8", and an
// empty list gives an empty string, which split turns back into an empty list.
template <class Number>
std::string joined(const std::vector<Number>& numbers) {
    std::string text;
    for (const Number number : numbers) {
        text += (text.empty() ? "" : ",") + std::to_string(number);
    }
    return text;
}

// The reverse of joined. An item that is no number, or too large for one, becomes 0 instead of
// being left out, so the later items keep their places: "7,x,9" gives 7, 0, 9. That matters for
// scores, which are matched to bouts by position.
template <class Number>
std::vector<Number> split(const std::string& text) {
    std::vector<Number> numbers;
    std::istringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        try {
            numbers.push_back(static_cast<Number>(std::stoull(item)));
        } catch (const std::exception&) {
            numbers.push_back(0);
        }
    }
    return numbers;
}

// readRow takes these columns by number, so their order must change together with it. The trailing
// space lets a WHERE clause be appended. The join leaves out ordinary mails, and also accepted
// challenges, whose row in `mails` has been deleted.
constexpr char kSelectDuelMail[] =
    "SELECT m.mail_id, m.accid, m.mail_type, d.challenger, d.challenged, d.topic, d.room_id, d.questions, d.scores, "
    "d.state, d.outcome FROM mails m JOIN duel_mails d USING (mail_id) ";

// Reads the row the query stands on, so the caller must have had true from `next` first. A mail
// type or outcome the protocol does not know falls back to PK_INFO or BISECT.
DuelMail readRow(const Query& row) {
    DuelMail mail;
    mail.mailId = static_cast<std::uint64_t>(row.integer(0));
    mail.owner = static_cast<std::uint32_t>(row.integer(1));
    const int type = static_cast<int>(row.integer(2));
    mail.type = msg::MailType_IsValid(type) ? static_cast<msg::MailType>(type) : msg::PK_INFO;
    mail.challenger = static_cast<std::uint32_t>(row.integer(3));
    mail.challenged = static_cast<std::uint32_t>(row.integer(4));
    mail.topic = static_cast<std::uint32_t>(row.integer(5));
    mail.roomId = static_cast<std::uint32_t>(row.integer(6));
    mail.questions = split<std::uint64_t>(row.text(7));
    mail.scores = split<std::uint32_t>(row.text(8));
    mail.state = static_cast<DuelMailState>(row.integer(9));
    const int outcome = static_cast<int>(row.integer(10));
    mail.outcome = msg::GameResultState_IsValid(outcome) ? static_cast<msg::GameResultState>(outcome) : msg::BISECT;
    return mail;
}

// Finds a duel mail whoever owns it; a caller acting for a player must compare the owner itself,
// as readMail does.
std::optional<DuelMail> findDuelMail(Server& server, std::uint64_t mailId) {
    // The id comes from the client as an unsigned 64-bit number. Larger ids count as unknown,
    // which also keeps the cast below from turning a huge one into a negative number.
    if (mailId > 0x7FFFFFFF) {
        return std::nullopt;
    }
    auto row =
        server.database.query(std::string(kSelectDuelMail) + "WHERE m.mail_id = ?", static_cast<std::int64_t>(mailId));
    if (!row.next()) {
        return std::nullopt;
    }
    return readRow(row);
}

/// A duel mail's part of the record after the mail itself has gone, as for an accepted challenge.
std::optional<DuelMail> findAcceptedChallenge(Server& server, std::uint64_t mailId, std::uint32_t challenged) {
    if (mailId > 0x7FFFFFFF) {
        return std::nullopt;
    }
    // acceptChallenge has deleted the row in `mails`, so there is nothing to join: `challenged`
    // fills the owner's column and a constant the type's, keeping the order readRow expects. The
    // conditions give a row only to the player who was challenged, and only after accepting.
    auto row =
        server.database.query("SELECT mail_id, challenged, 4, challenger, challenged, topic, room_id, "
                              "questions, scores, state, outcome FROM duel_mails "
                              "WHERE mail_id = ? AND challenged = ? AND state = ?",
                              static_cast<std::int64_t>(mailId), challenged, static_cast<int>(DuelMailState::Accepted));
    if (!row.next()) {
        return std::nullopt;
    }
    return readRow(row);
}

// Delivers the mail first, because the id it gets is the key of the `duel_mails` row. The `mailId`
// in the argument is ignored; the new one is returned.
std::uint64_t sendDuelMail(Server& server, const DuelMail& mail, std::uint32_t sender, const char* title) {
    NewMail letter;
    letter.owner = mail.owner;
    letter.type = mail.type;
    letter.title = title;
    letter.sender = sender;
    const std::uint64_t id = deliverMail(server, letter);
    server.database.run("INSERT INTO duel_mails (mail_id, challenger, challenged, topic, room_id, questions, scores, "
                        "state, outcome) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        static_cast<std::int64_t>(id), mail.challenger, mail.challenged, mail.topic, mail.roomId,
                        joined(mail.questions), joined(mail.scores), static_cast<int>(mail.state),
                        static_cast<int>(mail.outcome));
    return id;
}

// Removes both halves of a duel mail; it does no harm when either is already gone. Accepting a
// recorded challenge must not use it, since the scores in `duel_mails` are still needed then.
void dropMail(Server& server, std::uint64_t mailId) {
    server.database.run("DELETE FROM mails WHERE mail_id = ?", static_cast<std::int64_t>(mailId));
    server.database.run("DELETE FROM duel_mails WHERE mail_id = ?", static_cast<std::int64_t>(mailId));
}

// Fills in one mail as the client sees it. It has its own query because it needs the title, body,
// status and date, which DuelMail does not carry. Without a matching row `info` stays as it was.
void describeDuelMail(Server& server, std::uint64_t mailId, msg::MailInfo& info) {
    auto row = server.database.query("SELECT m.mail_type, m.status, m.title, m.body, m.sent_at, m.sender, d.topic, "
                                     "d.room_id, d.questions, d.outcome FROM mails m JOIN duel_mails d USING (mail_id) "
                                     "WHERE m.mail_id = ?",
                                     static_cast<std::int64_t>(mailId));
    if (!row.next()) {
        return;
    }
    const int type = static_cast<int>(row.integer(0));
    info.set_mail_id(mailId);
    info.set_mail_type(msg::MailType_IsValid(type) ? static_cast<msg::MailType>(type) : msg::PK_INFO);
    info.set_status(static_cast<std::uint32_t>(row.integer(1)));
    info.set_title(row.text(2));
    info.set_body(row.text(3));
    info.set_sentdate(static_cast<std::uint32_t>(row.integer(4)));
    const auto sender = static_cast<std::uint32_t>(row.integer(5));
    describePlayer(server, sender, *info.mutable_sender_info());
    msg::PKInfo& duel = *info.mutable_pk_info();
    duel.set_type(static_cast<std::uint32_t>(row.integer(6)));
    duel.set_room_id(static_cast<std::uint32_t>(row.integer(7)));
    for (const std::uint64_t id : split<std::uint64_t>(row.text(8))) {
        duel.add_question_list(id);
    }
    if (type == msg::PK_RESULT) {
        // The outcome is the owner's, against the sender.
        msg::PKResultInfo& result = *duel.add_pk_result();
        result.set_enemy_id(sender);
        const int outcome = static_cast<int>(row.integer(9));
        if (msg::GameResultState_IsValid(outcome)) {
            result.set_result(static_cast<msg::GameResultState>(outcome));
        }
    }
}

/// Tells the player's client of its duel mails: the new one, with every unread outcome, since each push
/// replaces the client's list of outcomes; or, right after entry (`newMail` 0), every duel mail, the challenges
/// last so that the newest is the one the invitation shows.
void pushDuelMails(Server& server, std::uint32_t accid, std::uint64_t newMail) {
    // Nothing is lost for a player who is offline: the mail stays in the database and is pushed at
    // the next entry, when `newMail` is 0.
    const auto connection = server.presence.find(accid);
    if (!connection) {
        return;
    }
    std::vector<std::uint64_t> ids;
    const auto collect = [&](msg::MailType type) {
        auto row = server.database.query("SELECT m.mail_id FROM mails m JOIN duel_mails d USING (mail_id) "
                                         "WHERE m.accid = ? AND m.mail_type = ? ORDER BY m.mail_id",
                                         accid, static_cast<int>(type));
        while (row.next()) {
            const auto id = static_cast<std::uint64_t>(row.integer(0));
            // The new mail is appended after the collecting, so it is skipped here or it would be
            // listed twice: with unread outcomes 12 and 15 and a new outcome 17, the push holds
            // 12, 15, 17.
            if (id != newMail) {
                ids.push_back(id);
            }
        }
    };
    // At entry the order is refusals, outcomes, challenges, each by rising id: refusal 9, outcome
    // 12 and challenge 7 go out as 9, 12, 7.
    if (newMail == 0) {
        collect(msg::PK_REFUSE);
    }
    collect(msg::PK_RESULT);
    if (newMail == 0) {
        collect(msg::PK_INFO);
    } else {
        ids.push_back(newMail);
    }
    if (ids.empty()) {
        return;
    }
    msg::PushNewMail push;
    for (const std::uint64_t id : ids) {
        describeDuelMail(server, id, *push.add_mail_info());
    }
    connection->send(push);
}

// Searches through all waiting challenges, since they are keyed by room and not by mail. Null
// means that nobody waits on this mail. The pointer is good only until its entry is erased, so
// callers copy what they need first.
WaitingChallenge* waitingFor(Server& server, std::uint64_t mailId) {
    for (auto& [room, challenge] : arena(server).challenges) {
        if (challenge->mailId == mailId) {
            return challenge.get();
        }
    }
    return nullptr;
}

/// The challenger plays alone now; a challenger who has gone meanwhile takes the challenge along.
void playAlone(Server& server, std::uint32_t roomId) {
    // A missing room means the challenge was already started, answered or withdrawn. Returning
    // quietly here makes a second call for the same room harmless.
    auto& challenges = arena(server).challenges;
    const auto found = challenges.find(roomId);
    if (found == challenges.end()) {
        return;
    }
    // Taken out of the map before the erase, because the mail id, topic and questions are still
    // needed below.
    const std::unique_ptr<WaitingChallenge> challenge = std::move(found->second);
    challenges.erase(found);
    // Being in another live duel counts as gone too. No scores would ever come for this mail, so
    // the friend must not keep it.
    if (!server.presence.isOnline(challenge->challenger) || inLiveDuel(server, challenge->challenger)) {
        dropMail(server, challenge->mailId);
        return;
    }
    // This state has to be set for the scores to be kept: keepChallengerScores updates only a
    // challenge in PlayedAlone. Until then an accept is answered with kChallengerPlaying.
    server.database.run("UPDATE duel_mails SET state = ? WHERE mail_id = ?",
                        static_cast<int>(DuelMailState::PlayedAlone), static_cast<std::int64_t>(challenge->mailId));
    startLiveDuel(server, challenge->topic, challenge->questions, {challenge->challenger}, challenge->mailId);
}

/// The friend did not answer in time, or is away: the challenger hears at once that the game starts alone, as
/// after pressing to start alone, and plays.
void playAloneUnanswered(Server& server, std::uint32_t roomId) {
    const auto& challenges = arena(server).challenges;
    // The notice must go out before playAlone, which removes the entry that names the challenger.
    // A room that is already gone gets no notice.
    if (const auto found = challenges.find(roomId); found != challenges.end()) {
        if (const auto connection = server.presence.find(found->second->challenger)) {
            msg::DirectStartGameResp unanswered;
            unanswered.set_result(0);
            connection->send(unanswered);
        }
    }
    playAlone(server, roomId);
}

/// Withdraws what the challenger still waits for: the waiting challenge and its mail.
void withdrawChallenges(Server& server, std::uint32_t challenger) {
    auto& challenges = arena(server).challenges;
    for (auto it = challenges.begin(); it != challenges.end();) {
        if (it->second->challenger == challenger) {
            // The mail goes first, because erasing the entry destroys the challenge that holds its
            // id.
            dropMail(server, it->second->mailId);
            it = challenges.erase(it);
        } else {
            ++it;
        }
    }
}

// What an accept does depends on the mail's state: Open starts a live duel of the two, PlayedAlone
// asks the friend to wait, and Recorded hands over the challenger's scores, to be settled later by
// finishRecordedDuel. Expects a PK_INFO mail owned by this player, which readMail has checked.
void acceptChallenge(Server& server, Connection& connection, const DuelMail& mail, msg::ReadMailResp& response) {
    const std::uint32_t accid = connection.accid();
    // Refused before anything is changed, so the challenge stays in the inbox and can be accepted
    // later.
    if (inLiveDuel(server, accid) || !hasDuelStamina(server, accid)) {
        response.set_result(kDuelRefused);
        return connection.send(response);
    }
    if (mail.state == DuelMailState::Open) {
        WaitingChallenge* waiting = waitingFor(server, mail.mailId);
        if (!waiting || !server.presence.isOnline(mail.challenger) || inLiveDuel(server, mail.challenger)) {
            // Nobody waits for this answer any more, and no scores were kept.
            if (waiting) {
                arena(server).challenges.erase(waiting->roomId);
            }
            dropMail(server, mail.mailId);
            response.set_result(kChallengeGone);
            return connection.send(response);
        }
        // The challenger still waits: the two play now.
        const std::vector<std::uint64_t> questions = waiting->questions;
        // The questions were copied above because this destroys the challenge. Should its deadline
        // still fire, playAloneUnanswered finds no such room and does nothing.
        arena(server).challenges.erase(waiting->roomId);
        dropMail(server, mail.mailId);
        response.set_result(0);
        connection.send(response);
        // The mail is already dropped, so the duel gets 0 where playAlone passes the mail that
        // waits for the scores.
        startLiveDuel(server, mail.topic, questions, {mail.challenger, accid}, 0);
        return;
    }
    if (mail.state != DuelMailState::Recorded) {
        // The challenger is still playing alone; the challenge stays in the inbox until the scores come.
        response.set_result(kChallengerPlaying);
        return connection.send(response);
    }
    chargeDuelStamina(server, accid);
    noteQuestionsMet(server, accid, mail.questions);
    // Only the row in `mails` is deleted. The one in `duel_mails` stays, marked Accepted, because
    // finishRecordedDuel needs its scores and topic. With the join broken, findDuelMail no longer
    // sees the challenge, so it cannot be accepted and charged again.
    server.database.run("UPDATE duel_mails SET state = ? WHERE mail_id = ?", static_cast<int>(DuelMailState::Accepted),
                        static_cast<std::int64_t>(mail.mailId));
    server.database.run("DELETE FROM mails WHERE mail_id = ?", static_cast<std::int64_t>(mail.mailId));
    msg::PKResultInfo& recorded = *response.mutable_enemy_result();
    recorded.set_enemy_id(mail.challenger);
    std::uint32_t total = 0;
    // Bouts count from 1 while the list counts from 0: scores 120, 0, 200 become bouts 1, 2, 3
    // with a total of 320.
    for (std::size_t i = 0; i < mail.scores.size() && i < kDuelQuestions; ++i) {
        msg::AnswerInfo& answer = *recorded.add_answer_infos();
        answer.set_bout(static_cast<std::uint32_t>(i + 1));
        answer.set_score(mail.scores[i]);
        total += mail.scores[i];
    }
    recorded.set_score(total);
    response.set_result(0);
    connection.send(response);
}

// Works in any state of the challenge. If the challenger is already playing alone there is no
// waiting entry, and the scores that come later find no row to update.
void refuseChallenge(Server& server, Connection& connection, const DuelMail& mail, msg::ReadMailResp& response) {
    if (WaitingChallenge* waiting = waitingFor(server, mail.mailId)) {
        arena(server).challenges.erase(waiting->roomId);
    }
    dropMail(server, mail.mailId);
    response.set_result(0);
    connection.send(response);
    // The refusal is a new mail in the other direction, owned by the challenger and sent by the
    // friend. It carries no questions, scores or room.
    DuelMail refusal;
    refusal.owner = mail.challenger;
    refusal.type = msg::PK_REFUSE;
    refusal.challenger = mail.challenger;
    refusal.challenged = mail.challenged;
    refusal.topic = mail.topic;
    refusal.state = DuelMailState::Refusal;
    const std::uint64_t id = sendDuelMail(server, refusal, connection.accid(), kRefusalTitle);
    pushDuelMails(server, mail.challenger, id);
}

/// Reads outcomes and refusals: an outcome gives its wisdom, as the inbox shows it, and either goes.
void readDuelMails(Server& server, Connection& connection, const std::vector<DuelMail>& mails,
                   msg::ReadMailResp& response) {
    for (const DuelMail& mail : mails) {
        if (mail.type == msg::PK_RESULT) {
            const std::uint32_t wisdom = duelWisdom(mail.outcome);
            addWisdom(server, connection.accid(), mail.topic, wisdom, wisdom);
        }
        // A plain reading leaves a challenge in place, since it still needs an accept or a
        // refusal. Dropping an outcome here is what keeps its wisdom from being given twice.
        if (mail.type != msg::PK_INFO) {
            dropMail(server, mail.mailId);
        }
    }
    response.set_result(0);
    connection.send(response);
}

// Returns whether the request was about duel mails, judged by its first id alone. On false nothing
// has been sent or changed; on true the reply has gone out.
bool readMail(Server& server, Connection& connection, const msg::ReadMailReq& request) {
    if (request.mail_id_size() == 0 || !findDuelMail(server, request.mail_id(0))) {
        return false;
    }
    // A read without an action is a plain reading; the reply always names what it answers.
    const msg::MailOpt option = request.has_opt() ? request.opt() : msg::OPT_NONE;
    msg::ReadMailResp response;
    response.set_opt(option);
    std::vector<DuelMail> mails;
    for (const std::uint64_t id : request.mail_id()) {
        const auto mail = findDuelMail(server, id);
        // Every id is checked before any mail is acted on, so one bad id refuses the whole request
        // and nothing is half done.
        if (!mail || mail->owner != connection.accid()) {
            response.set_result(kNoSuchMail);
            connection.send(response);
            return true;
        }
        // An id listed twice counts once. Otherwise the ids 5, 5 would give the wisdom of outcome
        // 5 twice, and two entries for one challenge could not be accepted.
        if (std::none_of(mails.begin(), mails.end(), [id](const DuelMail& known) { return known.mailId == id; })) {
            mails.push_back(*mail);
        }
    }
    // Accepting and refusing take exactly one challenge; with several mails, or an outcome, they
    // end in the last branch below.
    const bool oneChallenge = mails.size() == 1 && mails.front().type == msg::PK_INFO;
    if (option == msg::OPT_ACCEPT_PK && oneChallenge) {
        acceptChallenge(server, connection, mails.front(), response);
    } else if (option == msg::OPT_REFUSE_PK && oneChallenge) {
        refuseChallenge(server, connection, mails.front(), response);
    } else if (option == msg::OPT_NONE) {
        readDuelMails(server, connection, mails, response);
    } else {
        response.set_result(kNoSuchMail);
        connection.send(response);
    }
    return true;
}

// Settles a challenge played against recorded scores: it takes the friend's report, pays for the
// skills, adds up both sides, tells the friend the result and mails the challenger's outcome.
void finishRecordedDuel(Server& server, Connection& connection, const msg::SendPKResult& request) {
    const std::uint32_t accid = connection.accid();
    const auto mail = findAcceptedChallenge(server, request.mail_id(), accid);
    if (!mail) {
        spdlog::warn("account {} reported a challenge {} that it never accepted", accid, request.mail_id());
        return;
    }
    // Deleted before anything is paid or credited, so a repeated report finds no accepted
    // challenge. The scores live on in `mail`.
    server.database.run("DELETE FROM duel_mails WHERE mail_id = ?", static_cast<std::int64_t>(mail->mailId));
    // The skills played along the way are paid now, as far as the player can pay them and the game allows them.
    std::vector<Currency> changed;
    // Counts over all items together, not per item: were the limit 3, items used 2 and 5 times
    // would be charged for 2 and then 1.
    std::uint32_t skills = 0;
    for (const msg::ItemBaseInfo& item : request.use_items()) {
        // An id too large for 32 bits becomes 0; a plain cast would turn 0x100000001 into item 1.
        const auto id = item.item_id() <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(item.item_id()) : 0;
        for (std::uint32_t use = 0; use < item.use_num() && skills < kMostSkillsInADuel; ++use, ++skills) {
            // A failed use is not counted and ends this item only; the next item is still tried.
            if (!useMentorItem(server, accid, id, changed)) {
                spdlog::warn("account {} used skill {} of a challenge without paying for it", accid, id);
                break;
            }
        }
    }
    pushTotals(server, connection, changed);
    // One slot more than there are bouts, so that a bout is its own index and slot 0 stays unused.
    std::vector<bool> seen(kDuelQuestions + 1, false);
    std::uint32_t own = 0;
    for (const msg::AnswerInfo& answer : request.pk_result().answer_infos()) {
        const int bout = static_cast<int>(answer.bout());
        // The bouts come from the client. Those out of range are skipped, and only the first
        // answer to a bout counts, so bouts 1, 2, 2 add two scores.
        if (bout >= 1 && bout <= kDuelQuestions && !seen[static_cast<std::size_t>(bout)]) {
            seen[static_cast<std::size_t>(bout)] = true;
            // The sum takes what allowedScore returns, not the score the client claims.
            own += allowedScore(server, accid, bout, answer.score());
        }
    }
    std::uint32_t theirs = 0;
    for (const std::uint32_t score : mail->scores) {
        theirs += score;
    }
    const msg::GameResultState outcome = outcomeOf(own, theirs);
    // The same two totals the other way round, since an outcome is told from the side of the
    // player it goes to.
    const msg::GameResultState challengerOutcome = outcomeOf(theirs, own);
    msg::NotifyGameResult push;
    push.set_result(outcome);
    *push.mutable_c_info() = creditDuel(server, accid, mail->topic, outcome);
    push.set_question_type(mail->topic);
    connection.send(push);

    // The wisdom of the challenger's outcome is not added here but in readDuelMails, when the mail
    // is read.
    recordDuel(server, mail->challenger, challengerOutcome);
    DuelMail result;
    result.owner = mail->challenger;
    result.type = msg::PK_RESULT;
    result.challenger = mail->challenger;
    result.challenged = accid;
    result.topic = mail->topic;
    result.state = DuelMailState::Outcome;
    result.outcome = challengerOutcome;
    const std::uint64_t id = sendDuelMail(server, result, accid, kOutcomeTitle);
    pushDuelMails(server, mail->challenger, id);
}

// Answers 0 even when nothing was waiting. The friend's mail goes without a refusal or any other
// notice.
void cancelChallenge(Server& server, Connection& connection) {
    withdrawChallenges(server, connection.accid());
    msg::CancelChallengeResp response;
    response.set_result(0);
    connection.send(response);
}

void startAloneNow(Server& server, Connection& connection, const msg::DirectStartGameReq& request) {
    msg::DirectStartGameResp response;
    const auto& challenges = arena(server).challenges;
    const auto found = challenges.find(request.room_id());
    // The room id comes from the client, so it must name a challenge of this very player, or one
    // could start another's game.
    if (found == challenges.end() || found->second->challenger != connection.accid()) {
        response.set_result(kChallengeGone);
        return connection.send(response);
    }
    response.set_result(0);
    connection.send(response);
    playAlone(server, request.room_id());
}

} // namespace

// Checks first, then replaces any earlier waiting challenge, mails the new one and replies. After
// that it either waits for an online friend or lets the challenger play alone at once.
void challengePlayer(Server& server, Connection& connection, const msg::ChallengeReq& request) {
    const std::uint32_t accid = connection.accid();
    const std::uint32_t friendId = request.enemy_id();
    msg::ChallengeResp response;
    msg::FriendInfo seen;
    // describePlayer serves here only to tell whether the player exists; `seen` is not used
    // further.
    if (friendId == accid || !describePlayer(server, friendId, seen)) {
        response.set_result(kUnknownPlayer);
        return connection.send(response);
    }
    const std::vector<std::uint64_t> questions = drawDuelQuestions(server, request.type(), {accid});
    if (questions.empty()) {
        response.set_result(kBadQuestions);
        return connection.send(response);
    }
    if (inLiveDuel(server, accid) || !hasDuelStamina(server, accid)) {
        response.set_result(kDuelRefused);
        return connection.send(response);
    }
    // Done only after all checks have passed, so a challenge that is turned down leaves the
    // earlier one waiting. It also keeps each player to one waiting challenge.
    withdrawChallenges(server, accid);
    arena(server).stopWaiting(accid);
    DuelArena& duels = arena(server);
    auto challenge = std::make_unique<WaitingChallenge>();
    challenge->roomId = duels.nextRoomId++;
    challenge->challenger = accid;
    challenge->challenged = friendId;
    challenge->topic = request.type();
    challenge->questions = questions;

    DuelMail mail;
    mail.owner = friendId;
    mail.type = msg::PK_INFO;
    mail.challenger = accid;
    mail.challenged = friendId;
    mail.topic = request.type();
    mail.roomId = challenge->roomId;
    mail.questions = questions;
    // The mail is stored before the challenge enters the arena, because waitingFor matches an
    // answer by this id.
    challenge->mailId = sendDuelMail(server, mail, accid, kChallengeTitle);

    response.set_result(0);
    response.set_room_id(challenge->roomId);
    response.set_type(request.type());
    // Sent before the game can start, so the challenger knows the room id when the notice of
    // playing alone arrives.
    connection.send(response);

    const std::uint32_t roomId = challenge->roomId;
    const bool friendOnline = server.presence.isOnline(friendId);
    if (friendOnline) {
        // The timer captures the room id and not the challenge, which may be gone by the deadline;
        // the lookup by room then finds nothing. It is fired by the clock and not by a request, so
        // it calls transact itself, with no connection.
        challenge->deadline = Timer(
            server.timers, server.timers.at(server.clock.wallMilliseconds() + kAnswerMilliseconds, [&server, roomId] {
                server.transact(nullptr, [&] { playAloneUnanswered(server, roomId); });
            }));
    }
    const std::uint64_t mailId = challenge->mailId;
    // The entry must be in the map before the calls below, since playAlone looks it up there. The
    // move empties `challenge`, which is why the room and mail ids were copied.
    duels.challenges[roomId] = std::move(challenge);
    if (friendOnline) {
        pushDuelMails(server, friendId, mailId);
    } else {
        playAloneUnanswered(server, roomId);
    }
}

// Opens the challenge to a delayed accept. The condition on the state means that scores for a
// challenge refused meanwhile change nothing, and that a second report cannot replace the first.
void keepChallengerScores(Server& server, std::uint64_t mailId, const std::vector<std::uint32_t>& scores) {
    server.database.run("UPDATE duel_mails SET scores = ?, state = ? WHERE mail_id = ? AND state = ?", joined(scores),
                        static_cast<int>(DuelMailState::Recorded), static_cast<std::int64_t>(mailId),
                        static_cast<int>(DuelMailState::PlayedAlone));
}

void installDuelMail(Server& server) {
    // An existing table is left as it is, so a column added here does not reach a database that
    // already has the table. `state` holds the numbers of DuelMailState, which therefore must not
    // be renumbered.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS duel_mails (
            mail_id INTEGER PRIMARY KEY,
            challenger INTEGER NOT NULL,
            challenged INTEGER NOT NULL,
            topic INTEGER NOT NULL,
            room_id INTEGER NOT NULL DEFAULT 0,
            questions TEXT NOT NULL DEFAULT '',
            scores TEXT NOT NULL DEFAULT '',
            state INTEGER NOT NULL,
            outcome INTEGER NOT NULL DEFAULT 0);
    )");
    // The reader's return value tells whether it took the request; readMail gives false for mails
    // that are not duel mails.
    server.mailReaders.push_back([&server](Connection& connection, const msg::ReadMailReq& request) {
        return readMail(server, connection, request);
    });
    // The account id is copied, since the callback runs later and must not lean on `entering`. The
    // 0 asks for all duel mails instead of a new one.
    server.onEntering.push_back([&server](Entering& entering) {
        entering.afterSnapshot.push_back([&server, accid = entering.accid] { pushDuelMails(server, accid, 0); });
    });
    server.platform.on<msg::SendPKResult>(Access::Entered,
                                          [&server](Connection& connection, const msg::SendPKResult& request) {
                                              finishRecordedDuel(server, connection, request);
                                          });
    server.platform.on<msg::CancelChallengeReq>(
        Access::Entered,
        [&server](Connection& connection, const msg::CancelChallengeReq&) { cancelChallenge(server, connection); });
    server.platform.on<msg::DirectStartGameReq>(
        Access::Entered, [&server](Connection& connection, const msg::DirectStartGameReq& request) {
            startAloneNow(server, connection, request);
        });
}

} // namespace mirvo::server
