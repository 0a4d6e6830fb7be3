/*
 * Checks the static settings accessors of the data model against the settings store and the
 * credential store. Ordinary keys go to the settings store and reach settings.plist on a flush.
 * The keys in kCredentialKeys pass through the same two calls but are kept in the credential
 * store, so callers need not know which store holds a value.
 */
#include "game/model/ModelFixture.h"
#include "game/model/SettingsKeys.h"
#include "tables/Resources.h"

namespace mirvo::test {
namespace {

using StoredSettings = ModelTest;

TEST_F(StoredSettings, UnwrittenSwitchesReadOnAndWrittenOnesAsWritten) {
    // A switch that was never written reads true, so a false has to be stored explicitly to be
    // seen.
    EXPECT_TRUE(DataManagement::getXmlBool(keys::kMusic));
    EXPECT_EQ(DataManagement::getXmlString(keys::kAccount), "");
    DataManagement::setXmlBool(keys::kIsVisit, true);
    EXPECT_TRUE(DataManagement::getXmlBool(keys::kIsVisit));
    DataManagement::setXmlBool(keys::kIsVisit, false);
    EXPECT_FALSE(DataManagement::getXmlBool(keys::kIsVisit));

    DataManagement::RecordQianDaoNum(5);
    EXPECT_EQ(DataManagement::ReadQianDaoNum(), 5);
    // Recording the number also sets this second key to 1.
    EXPECT_EQ(Settings::getInstance()->getInt(keys::kQianDaoStatu), 1);
    // Recorded at once, not at the next flush.
    EXPECT_FALSE(Settings::getInstance()->hasUnsavedChanges());
}

TEST_F(StoredSettings, PasswordsLiveOnlyInTheCredentialStore) {
    DataManagement::setXmlString(keys::kAccount, "player01");
    for (const auto key : keys::kCredentialKeys) {
        DataManagement::setXmlString(std::string(key).c_str(), "s3cret-" + std::string(key));
    }
    // The file is searched below, so the values must be on disk first.
    ASSERT_TRUE(Settings::getInstance()->flush());

    for (const auto key : keys::kCredentialKeys) {
        EXPECT_EQ(DataManagement::getXmlString(std::string(key).c_str()), "s3cret-" + std::string(key));
        EXPECT_EQ(credentials.secrets.at(std::string(key)), "s3cret-" + std::string(key));
        EXPECT_FALSE(Settings::getInstance()->contains(key));
    }
    // A missing file becomes an empty string, which fails the search for "player01" instead of
    // passing the search for the passwords.
    const std::string file = readFileBytes(files.path() / "settings.plist").value_or("");
    EXPECT_NE(file.find("player01"), std::string::npos);
    EXPECT_EQ(file.find("s3cret"), std::string::npos);

    DataManagement::setXmlString(keys::kPassword, "");
    EXPECT_EQ(DataManagement::getXmlString(keys::kPassword), "");
}

} // namespace
} // namespace mirvo::test
