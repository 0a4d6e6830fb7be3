// The login server: checks a name and password, creates visitor and registered accounts, turns a visitor
// into a registered account, and hands out the session id and the platform's address. It closes the
// connection after every answer, since the client cannot log in again while it stays open.

#include "server/Accounts.h"
#include "server/Features.h"
#include "server/Names.h"
#include "server/Server.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>

namespace mirvo::server {
namespace {

// Result codes that the client has texts for.
constexpr std::uint32_t kEmptyAccount = 109;
constexpr std::uint32_t kAccountTaken = 111;
constexpr std::uint32_t kBadCredentials = 114;
constexpr std::uint32_t kCheckFailed = 102;
constexpr std::uint32_t kServerBusy = 104;
constexpr std::uint32_t kServerFault = 105;

/// The longest account name and password accepted; the client's boxes take 15 characters.
constexpr std::size_t kMaxAccountName = 64;
constexpr std::size_t kMaxPassword = 128;
constexpr std::size_t kMinPassword = 6;

/// Visitors' clients log in with the same well-known password ever after, so the name is what keeps a
/// visitor account to its device: 11 random characters of 36 give 56 bits, far beyond guessing over the wire.
/// Twelve in all, the most that the registration form asks of a name, so that a visitor can note and type it.
constexpr std::size_t kVisitorNameLength = 12;

std::string newVisitorName() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "g";
    while (name.size() < kVisitorNameLength) {
        name.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    }
    return name;
}

/// What a new account may be named and protected with. Names are shown to other players and written to the log,
/// so they must be clean text; the game's form asks for a password of six characters or more.
bool isAcceptableCredentials(const std::string& name, const std::string& password) {
    return !name.empty() && name.size() <= kMaxAccountName && isCleanText(name) && password.size() >= kMinPassword &&
           password.size() <= kMaxPassword;
}

/// One login attempt, from the request to the one answer.
class Attempt : public std::enable_shared_from_this<Attempt> {
public:
    Attempt(Server& server, Connection& connection, const msg::LoginRequest& request)
        : m_server(server), m_connection(connection.shared_from_this()), m_request(request) {}

    void start() {
        const msg::LoginRequest& request = m_request;
        if (request.is_register() && request.is_tourist() && request.accname().empty()) {
            createVisitor();
        } else if (request.is_register()) {
            if (!request.tourist_accname().empty()) {
                upgradeVisitor();
            } else {
                registerAccount();
            }
        } else {
            logIn();
        }
    }

private:
    void createVisitor() {
        if (!admitted(std::nullopt)) {
            return;
        }
        background(
            [self = shared_from_this()] {
                self->m_hash = PasswordHasher::hash(self->m_server.settings.visitorPassword);
            },
            [self = shared_from_this()] {
                if (self->m_hash.empty()) {
                    return self->refuse(kServerFault);
                }
                std::string name = newVisitorName();
                while (findAccount(self->m_server.database, name)) {
                    name = newVisitorName();
                }
                const std::uint32_t accid = createAccount(self->m_server, name, self->m_hash, true);
                spdlog::info("visitor account {} created", accid);
                self->accept(accid, name);
            });
    }

    void registerAccount() {
        const msg::LoginRequest& request = m_request;
        if (request.accname().empty()) {
            return refuse(kEmptyAccount);
        }
        if (!isAcceptableCredentials(request.accname(), request.password())) {
            return refuse(kCheckFailed);
        }
        if (findAccount(m_server.database, request.accname())) {
            return refuse(kAccountTaken);
        }
        if (!admitted(std::nullopt)) {
            return;
        }
        background([self = shared_from_this()] { self->m_hash = PasswordHasher::hash(self->m_request.password()); },
                   [self = shared_from_this()] {
                       if (self->m_hash.empty()) {
                           return self->refuse(kServerFault);
                       }
                       // Another client may have taken the name while the hash was computed.
                       if (findAccount(self->m_server.database, self->m_request.accname())) {
                           return self->refuse(kAccountTaken);
                       }
                       const std::uint32_t accid =
                           createAccount(self->m_server, self->m_request.accname(), self->m_hash, false);
                       spdlog::info("account {} registered", accid);
                       self->accept(accid, self->m_request.accname());
                   });
    }

    /// The visitor's progress goes with it into the registered account, provided the visitor's own name
    /// and password come along. Anything else registers a new account.
    void upgradeVisitor() {
        const msg::LoginRequest& request = m_request;
        const auto visitor = findAccount(m_server.database, request.tourist_accname());
        if (!visitor || !visitor->isVisitor) {
            return registerAccount();
        }
        if (request.accname().empty()) {
            return refuse(kEmptyAccount);
        }
        if (!isAcceptableCredentials(request.accname(), request.password())) {
            return refuse(kCheckFailed);
        }
        if (!admitted(visitor->accname)) {
            return;
        }
        m_visitor = *visitor;
        background(
            [self = shared_from_this()] {
                self->m_matches =
                    PasswordHasher::matches(self->m_request.tourist_password(), self->m_visitor.passwordHash);
                if (self->m_matches) {
                    self->m_hash = PasswordHasher::hash(self->m_request.password());
                }
            },
            [self = shared_from_this()] {
                const auto now = findAccount(self->m_server.database, self->m_visitor.accname);
                if (!self->m_matches) {
                    self->m_permit.wrong();
                }
                if (!self->m_matches || !now || !now->isVisitor || now->accid != self->m_visitor.accid) {
                    return self->registerAccount();
                }
                if (self->m_hash.empty()) {
                    return self->refuse(kServerFault);
                }
                const std::string& name = self->m_request.accname();
                if (name != self->m_visitor.accname && findAccount(self->m_server.database, name)) {
                    return self->refuse(kAccountTaken);
                }
                self->m_server.database.run(
                    "UPDATE accounts SET accname = ?, password_hash = ?, is_visitor = 0 WHERE accid = ?", name,
                    self->m_hash, self->m_visitor.accid);
                spdlog::info("visitor account {} registered", self->m_visitor.accid);
                self->accept(self->m_visitor.accid, name);
            });
    }

    /// A plain login. Whether the account is a visitor's plays no part: its password decides.
    void logIn() {
        const msg::LoginRequest& request = m_request;
        if (request.accname().empty()) {
            return refuse(kEmptyAccount);
        }
        const auto account = findAccount(m_server.database, request.accname());
        if (!account || request.password().size() > kMaxPassword) {
            return refuse(kBadCredentials);
        }
        if (!admitted(account->accname)) {
            return;
        }
        m_visitor = *account;
        background(
            [self = shared_from_this()] {
                self->m_matches = PasswordHasher::matches(self->m_request.password(), self->m_visitor.passwordHash);
            },
            [self = shared_from_this()] {
                if (!self->m_matches) {
                    self->m_permit.wrong();
                    return self->refuse(kBadCredentials);
                }
                self->accept(self->m_visitor.accid, self->m_visitor.accname);
            });
    }

    /// Takes the permit for one password check of the account, or for the hash of a new account's password, or
    /// refuses the attempt when its address or the account has asked for too many.
    bool admitted(std::optional<std::string_view> account) {
        m_permit = {};
        const std::string address = m_connection->remoteAddress();
        const std::int64_t now = m_server.clock.wallMilliseconds();
        m_permit =
            account ? m_server.guesses.admit(address, *account, now) : m_server.guesses.admitNewAccount(address, now);
        if (!m_permit) {
            refuse(kServerBusy);
            return false;
        }
        return true;
    }

    /// Hashing runs on its own thread; the answer comes back in a transaction of its own.
    template <class Work, class Done>
    void background(Work work, Done done) {
        const int check = ++m_checks;
        m_server.hasher.submit(std::move(work), [self = shared_from_this(), done = std::move(done), check] {
            if (self->m_connection->isOpen()) {
                self->m_server.transact(self->m_connection.get(), done);
            }
            // The limits live on the server's thread, where the check gives its place back, unless `done` has
            // begun another.
            if (self->m_checks == check) {
                self->m_permit = {};
            }
        });
    }

    void accept(std::uint32_t accid, const std::string& accname) {
        const auto player = findPlayer(m_server.database, accid);
        msg::LoginResponse response;
        response.set_accname(accname);
        response.set_session_id(m_server.sessions.issue(accid, m_server.now()));
        response.set_freshman(!player || player->nickname.empty());
        response.set_accid(accid);
        response.set_plat_ip(m_server.addressFor(*m_connection));
        response.set_plat_port(m_server.platformPort);
        response.set_is_register(m_request.is_register());
        response.set_is_tourist(m_request.is_tourist());
        response.set_result(0);
        answer(response);
    }

    void refuse(std::uint32_t result) {
        msg::LoginResponse response;
        response.set_result(result);
        answer(response);
    }

    void answer(const msg::LoginResponse& response) {
        m_connection->send(response);
        m_connection->closeAfterSending();
    }

    Server& m_server;
    std::shared_ptr<Connection> m_connection;
    msg::LoginRequest m_request;
    Account m_visitor;
    std::string m_hash;
    bool m_matches = false;
    GuessLimits::Permit m_permit;
    int m_checks = 0;
};

} // namespace

void installLogin(Server& server) {
    server.login.on<msg::LoginRequest>(Access::Anyone,
                                       [&server](Connection& connection, const msg::LoginRequest& request) {
                                           // One attempt a connection: its answer ends the connection.
                                           connection.setBusy(true);
                                           std::make_shared<Attempt>(server, connection, request)->start();
                                       });
}

} // namespace mirvo::server
