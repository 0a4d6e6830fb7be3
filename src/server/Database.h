#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mirvo::server {

class DatabaseError : public std::runtime_error {
public:
    /// `code` is the database's own result code, where it gave one.
    explicit DatabaseError(const std::string& message, int code = 0) : std::runtime_error(message), m_code(code) {}
    /// Whether the file itself is damaged, rather than a request wrong or the disk full.
    bool damaged() const;

private:
    int m_code;
};

/// A prepared statement in use. It is reset and its bindings cleared when the handle goes, so the cached
/// statement is ready for the next query.
class Query {
public:
    Query(Query&& other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}
    Query& operator=(Query&&) = delete;
    ~Query();

    /// Moves to the next row; false when there is none.
    bool next();
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    friend class Database;
    explicit Query(sqlite3_stmt* statement) : m_statement(statement) {}
    sqlite3_stmt* m_statement;
};

/// One SQLite file, used from the server's one thread. Every change happens inside `transaction`, and what
/// must wait for the change to be durable (a reply to the player) is handed to `afterCommit`. The log ahead of
/// the file is copied into it by a thread of its own, on a connection of its own, so that no commit waits while
/// the file is written and flushed.
///
/// Between `openGroup` and `commitGroup`, the transactions share one: each is a savepoint of it, which a fault
/// rolls back alone, and the one commit at the group's end lets every action handed to `afterCommit` go. A
/// server that handles many requests in one turn of its loop thus writes and commits once for all of them, and
/// a turn that only reads takes no write lock and commits nothing.
class Database {
public:
    using Argument = std::variant<std::int64_t, std::string_view, std::nullptr_t>;

    /// Opens or creates the file and checks that it is a database we can write. Throws DatabaseError.
    static std::unique_ptr<Database> open(const std::filesystem::path& path);
    ~Database();

    /// Runs statements that take no arguments, such as a schema.
    void execute(std::string_view sql);

    /// Runs a statement with its arguments bound in order; step through the rows with `next`.
    template <class... Arguments>
    Query query(std::string_view sql, const Arguments&... arguments) {
        return bind(sql, {toArgument(arguments)...});
    }
    /// Runs a statement that returns no rows; gives the number of rows it changed.
    template <class... Arguments>
    int run(std::string_view sql, const Arguments&... arguments) {
        Query query = bind(sql, {toArgument(arguments)...});
        query.next();
        return changes();
    }
    /// The first column of the first row, when there is one.
    template <class... Arguments>
    std::optional<std::int64_t> integer(std::string_view sql, const Arguments&... arguments) {
        Query query = bind(sql, {toArgument(arguments)...});
        return query.next() && !query.isNull(0) ? std::optional(query.integer(0)) : std::nullopt;
    }

    /// Runs `body` in one transaction, then what it handed to `afterCommit`. An exception rolls everything
    /// back, drops those actions and goes on to the caller. A transaction inside another joins it.
    void transaction(const std::function<void()>& body);
    bool inTransaction() const { return m_depth > 0; }
    /// Runs `action` once the transaction in progress has committed, or at once outside one.
    void afterCommit(std::function<void()> action);

    /// From now on, transactions join one that `commitGroup` commits.
    void openGroup();
    /// Commits the group's transactions and runs what they handed to `afterCommit`, then goes on without a group.
    /// Throws DatabaseError when the commit fails: then nothing of the group is kept and its actions are dropped.
    void commitGroup();
    /// Transactions of the open group since its last commit.
    std::size_t groupSize() const { return m_groupSize; }

    std::int64_t lastInsertId() const;

private:
    /// Copies the log into the file now and then, off the server's thread.
    class Checkpointer {
    public:
        explicit Checkpointer(sqlite3* handle);
        ~Checkpointer();
        Checkpointer(const Checkpointer&) = delete;
        Checkpointer& operator=(const Checkpointer&) = delete;

    private:
        void run();

        sqlite3* m_handle;
        std::mutex m_guard;
        std::condition_variable m_wake;
        bool m_stopping = false;
        std::thread m_thread;
    };

    explicit Database(sqlite3* handle) : m_handle(handle) {}
    template <class T>
    static Argument toArgument(const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return nullptr;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string_view(value);
        } else {
            return static_cast<std::int64_t>(value);
        }
    }
    Query bind(std::string_view sql, std::initializer_list<Argument> arguments);
    /// Runs a statement of no arguments and no rows, prepared once.
    void step(std::string_view sql);
    void runGrouped(const std::function<void()>& body);
    void rollBack();
    int changes() const;
    [[noreturn]] void fail(std::string_view what) const;

    sqlite3* m_handle;
    std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
    int m_depth = 0;
    bool m_grouping = false;
    /// The group's transaction has begun and waits for its commit.
    bool m_groupBegun = false;
    /// The group's transaction was rolled back whole by a fault that a savepoint could not contain.
    bool m_groupLost = false;
    std::size_t m_groupSize = 0;
    std::vector<std::function<void()>> m_afterCommit;
    std::unique_ptr<Checkpointer> m_checkpointer;
};

} // namespace mirvo::server
