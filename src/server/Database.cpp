#include "server/Database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>

namespace mirvo::server {

bool DatabaseError::damaged() const {
    const int primary = m_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Query::~Query() {
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

bool Query::next() {
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW) {
        return true;
    }
    if (status == SQLITE_DONE) {
        return false;
    }
    sqlite3* handle = sqlite3_db_handle(m_statement);
    throw DatabaseError(sqlite3_errmsg(handle), sqlite3_extended_errcode(handle));
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::string Query::text(int column) const {
    const auto* bytes = sqlite3_column_text(m_statement, column);
    const int length = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)) : std::string();
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

namespace {

/// How often the log is copied into the file. A busy server writes a few hundred pages a second to the log.
constexpr auto kCheckpointInterval = std::chrono::seconds(1);

sqlite3* openHandle(const std::filesystem::path& path, int flags) {
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (status != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(status);
        sqlite3_close(handle);
        throw DatabaseError(message, status);
    }
    return handle;
}

/// Keeps the file and its logs to their owner: they hold password hashes and players' addresses. A new file is
/// made private before SQLite opens it, so that the logs, which take the file's permissions, are born private.
void keepPrivate(const std::filesystem::path& path) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made >= 0) {
        ::close(made);
    }
    // Files made by an earlier version lose what others may do with them, and nothing else.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::permissions(std::filesystem::path(path.string() + suffix),
                                     std::filesystem::perms::group_all | std::filesystem::perms::others_all,
                                     std::filesystem::perm_options::remove, ignored);
    }
}

} // namespace

Database::Checkpointer::Checkpointer(sqlite3* handle) : m_handle(handle), m_thread([this] { run(); }) {}

Database::Checkpointer::~Checkpointer() {
    {
        const std::lock_guard lock(m_guard);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    sqlite3_close(m_handle);
}

void Database::Checkpointer::run() {
    std::unique_lock lock(m_guard);
    while (!m_wake.wait_for(lock, kCheckpointInterval, [this] { return m_stopping; })) {
        lock.unlock();
        // Passive: it copies what no reader still needs and never makes a writer wait.
        sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& path) {
    keepPrivate(path);
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> database(new Database(handle));
    sqlite3_busy_timeout(handle, 2000);
    // The first statement reads the file, so a file that is no database fails here. SQLite opens a file that
    // it may not write read-only without saying so; every request writes, so that is refused too. With the log
    // ahead of the file, a commit is safe from the server's own end without waiting for the disk: the log goes to
    // disk at each checkpoint, and a commit is lost only if the machine itself stops before that.
    database->execute("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    if (sqlite3_db_readonly(handle, "main") == 1) {
        throw DatabaseError("the file is read-only");
    }
    // A checkpoint made by a commit writes and flushes the file while every player waits for the server: tens
    // of milliseconds on a busy disk. The checkpointer makes them instead.
    sqlite3_wal_autocheckpoint(handle, 0);
    database->m_checkpointer = std::make_unique<Checkpointer>(openHandle(path, SQLITE_OPEN_READWRITE));
    return database;
}

Database::~Database() {
    // Stopped first, so that closing the last connection copies the whole log into the file.
    m_checkpointer.reset();
    for (auto& [sql, statement] : m_statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_handle);
}

void Database::execute(std::string_view sql) {
    char* error = nullptr;
    if (const int status = sqlite3_exec(m_handle, std::string(sql).c_str(), nullptr, nullptr, &error);
        status != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(m_handle);
        sqlite3_free(error);
        throw DatabaseError(message, status);
    }
}

Query Database::bind(std::string_view sql, std::initializer_list<Argument> arguments) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            fail(sql);
        }
        found = m_statements.emplace(std::string(sql), statement).first;
    }
    sqlite3_stmt* statement = found->second;
    int index = 1;
    for (const Argument& argument : arguments) {
        int status = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&argument)) {
            status = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string_view>(&argument)) {
            status =
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            status = sqlite3_bind_null(statement, index);
        }
        if (status != SQLITE_OK) {
            sqlite3_clear_bindings(statement);
            fail(sql);
        }
        ++index;
    }
    return Query(statement);
}

int Database::changes() const {
    return sqlite3_changes(m_handle);
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_handle);
}

void Database::fail(std::string_view what) const {
    throw DatabaseError(fmt::format("{} ({})", sqlite3_errmsg(m_handle), what), sqlite3_extended_errcode(m_handle));
}

void Database::step(std::string_view sql) {
    Query query = bind(sql, {});
    query.next();
}

void Database::rollBack() {
    if (sqlite3_get_autocommit(m_handle) == 0) {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Database::transaction(const std::function<void()>& body) {
    if (m_depth > 0) {
        body();
        return;
    }
    if (m_grouping) {
        runGrouped(body);
        return;
    }
    step("BEGIN IMMEDIATE");
    m_depth = 1;
    try {
        body();
        step("COMMIT");
    } catch (...) {
        m_depth = 0;
        m_afterCommit.clear();
        rollBack();
        throw;
    }
    m_depth = 0;
    // An action may start a transaction of its own, so the list is taken first.
    const auto actions = std::exchange(m_afterCommit, {});
    for (const auto& action : actions) {
        action();
    }
}

void Database::runGrouped(const std::function<void()>& body) {
    if (!m_groupBegun) {
        // Deferred: a group that only reads never takes the write lock.
        step("BEGIN");
        m_groupBegun = true;
    }
    const std::size_t actionsBefore = m_afterCommit.size();
    step("SAVEPOINT request");
    m_depth = 1;
    ++m_groupSize;
    try {
        body();
        step("RELEASE request");
    } catch (...) {
        m_depth = 0;
        m_afterCommit.resize(actionsBefore);
        if (sqlite3_get_autocommit(m_handle) == 0) {
            sqlite3_exec(m_handle, "ROLLBACK TO request; RELEASE request", nullptr, nullptr, nullptr);
        } else {
            // Some faults (a full disk, a failed read) end the whole transaction: the group's earlier work went
            // with it, and nothing of the group may be told as done.
            m_groupLost = true;
            m_groupBegun = false;
        }
        throw;
    }
    m_depth = 0;
}

void Database::openGroup() {
    m_grouping = true;
}

void Database::commitGroup() {
    m_grouping = false;
    m_groupSize = 0;
    const bool begun = std::exchange(m_groupBegun, false);
    if (std::exchange(m_groupLost, false)) {
        m_afterCommit.clear();
        rollBack();
        throw DatabaseError("the group's transaction was rolled back");
    }
    if (begun) {
        try {
            step("COMMIT");
        } catch (...) {
            m_afterCommit.clear();
            rollBack();
            throw;
        }
    }
    const auto actions = std::exchange(m_afterCommit, {});
    for (const auto& action : actions) {
        action();
    }
}

void Database::afterCommit(std::function<void()> action) {
    if (m_depth > 0) {
        m_afterCommit.push_back(std::move(action));
    } else {
        action();
    }
}

} // namespace mirvo::server
