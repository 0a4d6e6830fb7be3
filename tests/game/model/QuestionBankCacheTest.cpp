/*
 * Checks that the cache keeps the first table stored under a key, answers missing entries with
 * empty text and stands up to two threads writing at once.
 */
#include "game/model/QuestionBankCache.h"

#include <gtest/gtest.h>

#include <thread>

namespace mirvo {
namespace {

XmlTable bankWith(const std::string& question) {
    return {{"980010001", {{"question", question}}}};
}

TEST(QuestionBankCache, TheFirstTableUnderAKeyStays) {
    QuestionBankCache cache;
    EXPECT_EQ(cache.find(98), nullptr);
    const auto mine = cache.insert(98, bankWith("mine"));
    const auto later = cache.insert(98, bankWith("later"));
    // Compares pointers: the second insert must hand back the table already held and drop its own.
    EXPECT_EQ(mine, later);
    EXPECT_EQ(cache.field(98, "980010001", "question"), "mine");
    EXPECT_EQ(cache.field(98, "980010002", "question"), "");
    EXPECT_EQ(cache.field(97, "980010001", "question"), "");
}

TEST(QuestionBankCache, ALoaderThreadAndTheMainThreadShareIt) {
    QuestionBankCache cache;
    std::thread loader([&] {
        for (int bank = 0; bank < 200; ++bank) {
            cache.insert(bank, bankWith("loader"));
        }
    });
    // Unguarded, the two writers would lose entries or break the map.
    for (int bank = 199; bank >= 0; --bank) {
        // The offset gives this thread keys 1000 to 1199, clear of the loader's 0 to 199, so every
        // entry has one known writer. The lookup that follows ignores its result, as it may run
        // before or after the loader's insert.
        cache.insert(bank + 1000, bankWith("main"));
        cache.find(bank);
    }
    // Joining first means the checks below read a finished cache.
    loader.join();
    for (int bank = 0; bank < 200; ++bank) {
        ASSERT_EQ(cache.field(bank, "980010001", "question"), "loader") << bank;
        ASSERT_EQ(cache.field(bank + 1000, "980010001", "question"), "main") << bank;
    }
}

} // namespace
} // namespace mirvo
