// Nicknames: what the server accepts, and the nickname change that a client sends when the platform asked
// it for a name.

#include "server/Names.h"

#include "server/Accounts.h"
#include "server/Entry.h"
#include "server/Features.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Social.h"
#include "tables/TextHelpers.h"

#include <spdlog/spdlog.h>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kBadName = 150;

} // namespace

// Takes one code point a turn: the lead byte gives the length and the top bits, each following
// byte adds six more, and the finished code is then checked. Empty text passes, so a caller that
// needs some text must test for that itself.
bool isCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) standing where a character should start, or a
            // lead of 0xF8 and above.
            return false;
        }
        // Text cut off inside a character stops here, before the loop below would read past its
        // end.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // For E4 BD A0 the lead leaves 0x4, BD makes it 0x13D and A0 makes it 0x4F60.
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by that length. C0 80 decodes to 0,
        // below the 0x80 of two bytes, and is refused as an overlong form; the surrogate halves
        // are refused beside it.
        static constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0x20 ||
            code == 0x7F) {
            return false;
        }
        i += length;
    }
    return true;
}

// The tests run in order and the first that fails gives the reason. The limit counts bytes, not
// characters, and the banned words are searched only in text already known to be well-formed.
std::optional<std::string> nicknameProblem(const GameData& data, std::string_view nickname) {
    if (nickname.empty()) {
        return "it is empty";
    }
    if (nickname == "*") {
        return "it is the placeholder";
    }
    if (nickname.size() > kMaxNicknameBytes) {
        return "it is too long";
    }
    if (!isCleanText(nickname)) {
        return "it is no clean text";
    }
    for (const auto& word : data.bannedWords) {
        if (holdsWordAnyCase(nickname, word)) {
            return "it holds a banned word";
        }
    }
    return std::nullopt;
}

void installNames(Server& server) {
    server.platform.on<msg::UpdateNicknameReq>(
        Access::Verified, [&server](Connection& connection, const msg::UpdateNicknameReq& request) {
            const std::uint32_t accid = connection.accid();
            msg::UpdateNicknameResp response;
            // The reason goes to the log only; the client gets the bare result code, and the
            // stored name stays as it was.
            if (const auto problem = nicknameProblem(server.data, request.nickname())) {
                spdlog::info("account {}: nickname refused: {}", accid, *problem);
                response.set_result(kBadName);
                connection.send(response);
                return;
            }
            // The name is stored before the entry is completed below, so what is read from the
            // database from then on finds the new one.
            server.database.run("UPDATE players SET nickname = ? WHERE accid = ?", request.nickname(), accid);
            wisdomChanged(server, accid);
            response.set_result(0);
            connection.send(response);
            // The client does nothing on the change's success: the snapshot is what takes it on.
            completeEntry(server, connection.shared_from_this(), accid);
        });
}

} // namespace mirvo::server
