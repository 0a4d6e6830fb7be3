#pragma once

#include "engine/Backend.h"
#include "host/desktop/SecretServiceStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mirvo::desktop {

/// The credential store of a profile, as openKeyStore() found it.
struct KeyStore {
    enum class Kind { SecretService, SealedFile };

    std::unique_ptr<CredentialStore> store; ///< null when the profile cannot be started
    Kind kind = Kind::SealedFile;
    std::string error; ///< one line for the player when there is no store
};

/// Asks whether the desktop's key store answers, and says why not.
using KeyStoreProbe = std::function<bool(std::string& why)>;

/// Opens the store that the profile uses. A new profile takes the desktop's key store when it answers and the
/// sealed file otherwise, and remembers which. A profile whose key store no longer answers gets no store, since
/// going on without its passwords would make the game start a new visitor account.
KeyStore openKeyStore(const std::filesystem::path& profile, const KeyStoreProbe& probe,
                      SecretServiceStore::Unreachable unreachable);

/// The file in which a profile remembers its choice.
std::filesystem::path keyStoreChoiceFile(const std::filesystem::path& profile);

} // namespace mirvo::desktop
