// The stored-settings wrappers. Passwords are kept by the credential store alone: they never reach the settings
// file, and nothing here logs a value.

#include "engine/Credentials.h"
#include "engine/Settings.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"

namespace mirvo {

void DataManagement::setXmlString(const char* key, const std::string& value) {
    if (keys::isCredential(key)) {
        Credentials::getInstance()->write(key, value);
        // A value that an older build left among the plain settings goes too.
        Settings::getInstance()->remove(key);
        return;
    }
    Settings::getInstance()->setString(key, value);
}

void DataManagement::setXmlBool(const char* key, bool value) {
    Settings::getInstance()->setBool(key, value);
}

std::string DataManagement::getXmlString(const char* key) {
    if (keys::isCredential(key)) {
        return Credentials::getInstance()->read(key);
    }
    return Settings::getInstance()->getString(key);
}

bool DataManagement::getXmlBool(const char* key) {
    return Settings::getInstance()->getBool(key, true);
}

void DataManagement::RecordQianDaoNum(int count) {
    Settings::getInstance()->setInt(keys::kQianDaoNum, count);
    Settings::getInstance()->setInt(keys::kQianDaoStatu, 1);
    Settings::getInstance()->flush();
}

int DataManagement::ReadQianDaoNum() {
    return Settings::getInstance()->getInt(keys::kQianDaoNum);
}

} // namespace mirvo
