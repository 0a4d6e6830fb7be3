// Transactions that share one commit: each is kept or rolled back on its own, and nothing waiting for a commit
// goes before the shared one is done.

#include "server/Database.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GroupedTransactions : public ::testing::Test {
protected:
    GroupedTransactions() : m_database(server::Database::open(m_folder.path() / "test.sqlite")) {
        m_database->execute("CREATE TABLE kept (value INTEGER NOT NULL)");
    }

    /// Inserts the value in a transaction of its own, which then fails when asked to; notes its commit.
    void write(int value, bool failing = false) {
        try {
            m_database->transaction([&] {
                m_database->run("INSERT INTO kept (value) VALUES (?)", value);
                m_database->afterCommit([this, value] { m_committed.push_back(value); });
                if (failing) {
                    throw std::runtime_error("the request went wrong");
                }
            });
        } catch (const std::runtime_error&) {
        }
    }
    std::vector<int> kept() {
        std::vector<int> values;
        auto row = m_database->query("SELECT value FROM kept ORDER BY value");
        while (row.next()) {
            values.push_back(static_cast<int>(row.integer(0)));
        }
        return values;
    }

    TemporaryDirectory m_folder;
    std::unique_ptr<server::Database> m_database;
    std::vector<int> m_committed;
};

TEST_F(GroupedTransactions, EachIsKeptOrRolledBackAloneAndAllAreToldOnlyAtTheSharedCommit) {
    m_database->openGroup();
    write(1);
    write(2, true);
    write(3);
    EXPECT_EQ(m_database->groupSize(), 3u);
    EXPECT_THAT(m_committed, IsEmpty()) << "told before the commit";
    m_database->commitGroup();
    EXPECT_THAT(m_committed, ElementsAre(1, 3));
    EXPECT_THAT(kept(), ElementsAre(1, 3));

    // Without a group, each commits at once.
    write(4);
    EXPECT_THAT(m_committed, ElementsAre(1, 3, 4));
}

TEST_F(GroupedTransactions, AGroupThatOnlyReadsOrDoesNothingCommitsWithoutFault) {
    m_database->openGroup();
    m_database->commitGroup();
    m_database->openGroup();
    m_database->transaction([&] { kept(); });
    m_database->commitGroup();
    m_database->openGroup();
    write(5);
    m_database->commitGroup();
    EXPECT_THAT(kept(), ElementsAre(5));
}

TEST_F(GroupedTransactions, AGroupThatCannotCommitKeepsNothingAndTellsNobody) {
    m_database->execute("CREATE TABLE parent (id INTEGER PRIMARY KEY); CREATE TABLE later (value INTEGER NOT NULL "
                        "REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)");
    m_database->openGroup();
    write(6);
    // Broken only at the commit, where a deferred key is checked.
    m_database->transaction([&] { m_database->run("INSERT INTO later (value) VALUES (99)"); });
    EXPECT_THROW(m_database->commitGroup(), server::DatabaseError);
    EXPECT_THAT(m_committed, IsEmpty());
    EXPECT_THAT(kept(), IsEmpty());
    write(7);
    EXPECT_THAT(kept(), ElementsAre(7)) << "the database goes on";
}

} // namespace
} // namespace mirvo::test
