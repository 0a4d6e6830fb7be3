// The mail box: system mails (stamina, notices with prize codes, currencies, mentor cards, gift packs) and friend
// mails (someone followed the player). A mail belongs to one player, is collected once and then goes; notices
// stay, read. Every new mail tells its owner's client how many mails are unread, and so does each entry.

#include "server/Features.h"
#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace mirvo::server {
namespace {

// Also the answer to a read that names no mail at all, or an action that readMail does not know.
constexpr std::uint32_t kNoSuchMail = 300;
/// A list shows the newest mails of each kind, and mails go after a week.
constexpr int kListedMails = 30;
constexpr std::int64_t kKeptSeconds = 7 * 24 * 3600;
/// The unread count follows an entry after the snapshot and the first pushes.
constexpr std::int64_t kCountDelayMilliseconds = 1000;

/// What a new player finds in the box.
constexpr std::uint32_t kWelcomeStamina = 5;
constexpr std::uint32_t kWelcomeGold = 200;
constexpr std::uint32_t kWelcomeMentorCard = 10008;

// What collecting needs from a row of `mails`, copied out so that readMail can check every mail a
// request names before it changes the first one.
struct StoredMail {
    std::int64_t id = 0;
    std::uint32_t owner = 0;
    int type = 0;
    int systemKind = 0;
    bool unread = false;
    Reward attachment;
};

// Finds a mail whoever owns it, so the caller has to compare `owner` before acting on it. An id
// too large for a signed 64-bit integer turns negative and matches no row, since the table hands
// out positive ids.
std::optional<StoredMail> findMail(Server& server, std::uint64_t id) {
    auto row = server.database.query("SELECT accid, mail_type, sys_mail_type, status, item_type, item_id, amount "
                                     "FROM mails WHERE mail_id = ?",
                                     static_cast<std::int64_t>(id));
    if (!row.next()) {
        return std::nullopt;
    }
    const int itemType = static_cast<int>(row.integer(4));
    // The fields follow the order of the SELECT's columns and of StoredMail's members, so a change
    // to one needs the same change in the others. An item type that the protocol does not know is
    // read as gold.
    return StoredMail{static_cast<std::int64_t>(id),
                      static_cast<std::uint32_t>(row.integer(0)),
                      static_cast<int>(row.integer(1)),
                      static_cast<int>(row.integer(2)),
                      row.integer(3) != 0,
                      {msg::ItemType_IsValid(itemType) ? static_cast<msg::ItemType>(itemType) : msg::GOLD,
                       static_cast<std::uint32_t>(row.integer(5)), static_cast<std::uint32_t>(row.integer(6))}};
}

// Any status but 0 counts as unread: deliverMail stores 1, and collecting a notice sets 0.
std::uint32_t unreadCount(Server& server, std::uint32_t accid, msg::MailType type) {
    return static_cast<std::uint32_t>(
        server.database
            .integer("SELECT COUNT(*) FROM mails WHERE accid = ? AND mail_type = ? AND status <> 0", accid,
                     static_cast<int>(type))
            .value_or(0));
}

// Counts afresh from the table and sends both kinds together, zeros included, so the client's
// numbers are replaced and never adjusted. Call it after the rows have changed.
void pushUnreadCounts(Server& server, Connection& connection) {
    msg::UpdateMailCount push;
    for (const msg::MailType type : {msg::SYSTEM, msg::ADD_FRIEND}) {
        msg::MailNumInfo& count = *push.add_unread_num_list();
        count.set_mail_type(type);
        count.set_unread_num(unreadCount(server, connection.accid(), type));
    }
    connection.send(push);
}

// Runs when the owner asks for the list, so an older mail stays in the box until then. The
// comparison is strict: with 604800 seconds kept, a mail of exactly that age survives and one a
// second older goes.
void forgetOldMail(Server& server, std::uint32_t accid) {
    const std::int64_t oldest = server.now() - kKeptSeconds;
    // The contents go first, because the subquery finds them through the rows of `mails` that the
    // second statement removes.
    server.database.run("DELETE FROM mail_contents WHERE mail_id IN "
                        "(SELECT mail_id FROM mails WHERE accid = ? AND sent_at < ?)",
                        accid, oldest);
    server.database.run("DELETE FROM mails WHERE accid = ? AND sent_at < ?", accid, oldest);
}

// Reads the row by position, so it depends on the column order of listMail's SELECT: 0 is mail_id,
// 7 the sender, 11 the cdkey. A column put in the middle there shifts the numbers here.
void describeMail(Server& server, Query& row, msg::MailInfo& mail) {
    mail.set_mail_id(static_cast<std::uint64_t>(row.integer(0)));
    const int type = static_cast<int>(row.integer(1));
    // An unknown type is shown as a system mail, but the test below looks at the stored number, so
    // such a mail goes out without a system kind.
    mail.set_mail_type(msg::MailType_IsValid(type) ? static_cast<msg::MailType>(type) : msg::SYSTEM);
    const int kind = static_cast<int>(row.integer(2));
    if (type == msg::SYSTEM && msg::SysMailType_IsValid(kind)) {
        mail.set_sys_mail_type(static_cast<msg::SysMailType>(kind));
    }
    mail.set_status(static_cast<std::uint32_t>(row.integer(3)));
    mail.set_title(row.text(4));
    mail.set_body(row.text(5));
    mail.set_sentdate(static_cast<std::uint32_t>(row.integer(6)));
    msg::Attachment& attachment = *mail.mutable_attachment();
    const int itemType = static_cast<int>(row.integer(8));
    if (msg::ItemType_IsValid(itemType)) {
        attachment.set_type(static_cast<msg::ItemType>(itemType));
    }
    attachment.set_item_id(static_cast<std::uint32_t>(row.integer(9)));
    attachment.set_amount(static_cast<std::uint32_t>(row.integer(10)));
    attachment.set_cdkey(row.text(11));
    const auto sender = static_cast<std::uint32_t>(row.integer(7));
    // 0 is the column's default and stands for a mail that no player sent; its sender_info stays
    // unset.
    if (sender != 0) {
        describePlayer(server, sender, *mail.mutable_sender_info());
    }
}

// The requested type does not narrow the list, it is merely echoed. A reply holds at most 60
// mails, 30 of each kind.
void listMail(Server& server, Connection& connection, const msg::MailListReq& request) {
    const std::uint32_t accid = connection.accid();
    forgetOldMail(server, accid);
    msg::MailListResp response;
    // The client rebuilds both of its lists from every reply, so each reply carries both.
    for (const msg::MailType type : {msg::SYSTEM, msg::ADD_FRIEND}) {
        // mail_id settles the order of mails sent in the same second. The two welcome mails
        // usually share one, and the gift pack, stored second, is then listed above the stamina.
        auto row = server.database.query(
            "SELECT mail_id, mail_type, sys_mail_type, status, title, body, sent_at, sender, item_type, item_id, "
            "amount, cdkey FROM mails WHERE accid = ? AND mail_type = ? ORDER BY sent_at DESC, mail_id DESC LIMIT ?",
            accid, static_cast<int>(type), kListedMails);
        while (row.next()) {
            describeMail(server, row, *response.add_mails());
        }
    }
    if (request.has_mail_type()) {
        response.set_mail_type(request.mail_type());
    }
    connection.send(response);
}

// Contents refer to their mail through a foreign key, so they are removed before the row they
// point to.
void deleteMail(Server& server, std::int64_t id) {
    server.database.run("DELETE FROM mail_contents WHERE mail_id = ?", id);
    server.database.run("DELETE FROM mails WHERE mail_id = ?", id);
}

/// Collects or opens one mail: a notice is marked read and stays; a gift pack gives its contents, which the reply
/// lists; any other mail gives its attachment. Either goes once it has given.
void collect(Server& server, const StoredMail& mail, msg::ReadMailResp& response, std::vector<Currency>& changed) {
    // `changed` is shared by all the mails of one request, and a currency enters it once: two
    // mails that both give gold leave a single entry, so readMail pushes the totals once at the
    // end.
    const auto give = [&](const Reward& reward) {
        if (reward.amount == 0) {
            return;
        }
        for (const Currency currency : grant(server, mail.owner, reward)) {
            if (std::find(changed.begin(), changed.end(), currency) == changed.end()) {
                changed.push_back(currency);
            }
        }
    };
    // Returns ahead of the deletion at the end, which is what keeps a notice in the box. Its
    // attachment is not granted; a prize code reaches the client as text in the list.
    if (mail.type == msg::SYSTEM && mail.systemKind == msg::SYS_NOTICE_MAIL) {
        server.database.run("UPDATE mails SET status = 0 WHERE mail_id = ?", mail.id);
        return;
    }
    if (mail.type == msg::SYSTEM && mail.systemKind == msg::SYS_GIFT_MAIL) {
        // The inner block ends the query before anything is granted or deleted, so no read of
        // mail_contents is still open while the database is written to. Rows with an unknown item
        // type are left out of both the grant and the reply.
        std::vector<Reward> contents;
        {
            auto row = server.database.query(
                "SELECT item_type, item_id, amount FROM mail_contents WHERE mail_id = ? ORDER BY position", mail.id);
            while (row.next()) {
                const int type = static_cast<int>(row.integer(0));
                if (msg::ItemType_IsValid(type)) {
                    contents.push_back({static_cast<msg::ItemType>(type), static_cast<std::uint32_t>(row.integer(1)),
                                        static_cast<std::uint32_t>(row.integer(2))});
                }
            }
        }
        // The pack's own attachment is not given, only its contents. The welcome pack thus yields
        // 200 gold and one card, and the reply lists those two items.
        for (const Reward& reward : contents) {
            give(reward);
            msg::Attachment& item = *response.add_items();
            item.set_type(reward.type);
            item.set_item_id(reward.itemId);
            item.set_amount(reward.amount);
        }
    } else if (mail.type == msg::SYSTEM) {
        give(mail.attachment);
    }
    // A friend mail arrives here without having given anything; collecting it just removes it.
    deleteMail(server, mail.id);
}

// Works in two passes: the first looks up every named mail and checks its owner, the second acts.
// One foreign or missing id among several therefore refuses the whole request before any mail has
// been collected.
void readMail(Server& server, Connection& connection, const msg::ReadMailReq& request) {
    // Readers registered by other features see the request first. One that returns true has taken
    // it over, and nothing more is sent from here, so that reader has to see to the answer.
    for (const auto& reader : server.mailReaders) {
        if (reader(connection, request)) {
            return;
        }
    }
    const std::uint32_t accid = connection.accid();
    // A read that names no action is a plain reading.
    const msg::MailOpt option = request.has_opt() ? request.opt() : msg::OPT_NONE;
    msg::ReadMailResp response;
    response.set_opt(option);
    // Only its owner may touch a mail, and a read that names a mail the player does not have changes nothing:
    // the client shows what it collected from the whole list it named.
    std::vector<StoredMail> mails;
    for (const std::uint64_t id : request.mail_id()) {
        if (std::any_of(mails.begin(), mails.end(),
                        [id](const StoredMail& mail) { return mail.id == static_cast<std::int64_t>(id); })) {
            continue; // named twice, collected once
        }
        const auto mail = findMail(server, id);
        if (!mail || mail->owner != accid) {
            // An empty list is what the check below refuses, so a bad id ends the same way as a
            // request without ids.
            mails.clear();
            break;
        }
        mails.push_back(*mail);
    }
    const bool known = option == msg::OPT_NONE || option == msg::OPT_ADD_FRIEND || option == msg::OPT_IGNORE_FRIEND;
    std::vector<Currency> changed;
    if (mails.empty() || !known) {
        response.set_result(kNoSuchMail);
        connection.send(response);
        return;
    }
    for (const StoredMail& mail : mails) {
        if (option == msg::OPT_NONE) {
            collect(server, mail, response, changed);
        } else {
            // Both friend options do no more than remove the mails here; nothing attached is
            // granted.
            deleteMail(server, mail.id);
        }
    }
    response.set_result(0);
    connection.send(response);
    // The reply goes out before the new totals, and `changed` is complete by then because every
    // mail has been handled.
    pushTotals(server, connection, changed);
}

// Runs for every new account, through the hook that installMail adds. The stamina travels as the
// mail's attachment, while the gift pack carries its items in `contents`, matching the two ways in
// which collect gives.
void welcome(Server& server, std::uint32_t accid) {
    NewMail stamina;
    stamina.owner = accid;
    stamina.systemKind = msg::BRAIN_MAIL;
    stamina.title = kOperatorTitle;
    stamina.body = "欢迎来到答题星球！送上5点体力，快去答题吧";
    stamina.attachment = {msg::BRAIN, 0, kWelcomeStamina};
    deliverMail(server, stamina);

    NewMail gift;
    gift.owner = accid;
    gift.systemKind = msg::SYS_GIFT_MAIL;
    gift.title = "新手礼包";
    gift.body = "200金币和一张导师卡，助你闯过第一关";
    // Describes the pack itself for the mail list: one item of type GIFT. What the player receives
    // comes from `contents`.
    gift.attachment = {msg::GIFT, 0, 1};
    gift.contents = {{msg::GOLD, 0, kWelcomeGold}, {msg::TEACHER_SKILL_PLUS, kWelcomeMentorCard, 1}};
    deliverMail(server, gift);
}

} // namespace

// Stores the mail as unread and returns its id. The push comes last, so that the count it reads
// includes the new row. An owner who is not connected gets the count on the next entry instead.
std::uint64_t deliverMail(Server& server, const NewMail& mail) {
    server.database.run("INSERT INTO mails (accid, mail_type, sys_mail_type, status, title, body, sent_at, sender, "
                        "item_type, item_id, amount, cdkey) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
                        mail.owner, static_cast<int>(mail.type),
                        mail.type == msg::SYSTEM ? static_cast<int>(mail.systemKind) : 0, mail.title, mail.body,
                        server.now(), mail.sender, static_cast<int>(mail.attachment.type), mail.attachment.itemId,
                        mail.attachment.amount, mail.code);
    // Taken before the contents are stored, as their inserts would replace the last id.
    const auto id = server.database.lastInsertId();
    // Positions start at 0 and keep the order of `contents`, in which collect reads them back: in
    // the welcome pack gold is 0 and the card 1.
    int position = 0;
    for (const Reward& item : mail.contents) {
        server.database.run(
            "INSERT INTO mail_contents (mail_id, position, item_type, item_id, amount) VALUES (?, ?, ?, ?, ?)", id,
            position++, static_cast<int>(item.type), item.itemId, item.amount);
    }
    if (const auto connection = server.presence.find(mail.owner)) {
        pushUnreadCounts(server, *connection);
    }
    return static_cast<std::uint64_t>(id);
}

// Creates the tables and then hooks mail into account creation, entry and the platform server's
// requests. The handlers hold `server` by reference, so it must outlive them.
void installMail(Server& server) {
    // Ids stay below 2^31, which the duel mails' keys need.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS mails (
            mail_id INTEGER PRIMARY KEY AUTOINCREMENT,
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            mail_type INTEGER NOT NULL,
            sys_mail_type INTEGER NOT NULL DEFAULT 0,
            status INTEGER NOT NULL DEFAULT 1,
            title TEXT NOT NULL DEFAULT '',
            body TEXT NOT NULL DEFAULT '',
            sent_at INTEGER NOT NULL,
            sender INTEGER NOT NULL DEFAULT 0,
            item_type INTEGER NOT NULL DEFAULT 0,
            item_id INTEGER NOT NULL DEFAULT 0,
            amount INTEGER NOT NULL DEFAULT 0,
            cdkey TEXT NOT NULL DEFAULT '');
        CREATE INDEX IF NOT EXISTS mails_of_owner ON mails (accid, mail_type, sent_at);
        CREATE TABLE IF NOT EXISTS mail_contents (
            mail_id INTEGER NOT NULL REFERENCES mails (mail_id),
            position INTEGER NOT NULL,
            item_type INTEGER NOT NULL,
            item_id INTEGER NOT NULL,
            amount INTEGER NOT NULL,
            PRIMARY KEY (mail_id, position));
    )");

    server.onAccountCreated.push_back([&server](std::uint32_t accid) { welcome(server, accid); });

    server.onEntering.push_back([&server](Entering& entering) {
        entering.afterSnapshot.push_back([&server, connection = entering.connection] {
            const std::int64_t due = server.clock.wallMilliseconds() + kCountDelayMilliseconds;
            // The connection keeps the timer, and the callback holds the connection weakly; a
            // strong reference would let the two keep each other alive. When the second has passed
            // the player may have gone, hence the test for a live connection that is still at the
            // Entered stage.
            connection->keepEntryTimer(
                "mail count", Timer(server.timers, server.timers.at(due, [&server, weak = std::weak_ptr(connection)] {
                    const auto entered = weak.lock();
                    if (entered && entered->stage() == Stage::Entered) {
                        pushUnreadCounts(server, *entered);
                    }
                })));
        });
    });

    server.platform.on<msg::MailListReq>(
        Access::Entered,
        [&server](Connection& connection, const msg::MailListReq& request) { listMail(server, connection, request); });
    server.platform.on<msg::ReadMailReq>(
        Access::Entered,
        [&server](Connection& connection, const msg::ReadMailReq& request) { readMail(server, connection, request); });
}

} // namespace mirvo::server
