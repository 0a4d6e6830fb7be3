#pragma once

#include "engine/Singleton.h"

#include <string>
#include <string_view>

namespace mirvo {

class CredentialStore;

/// Where the game keeps passwords: the platform's protected store, which the host connects. Without one,
/// nothing is kept and every read is empty. Main thread only.
class Credentials : public Singleton<Credentials> {
public:
    /// The store must outlive its use; null disconnects it.
    void connect(CredentialStore* store) { m_store = store; }

    /// False when the secret could not be kept. Writing the empty text erases the entry.
    bool write(std::string_view name, std::string_view secret);
    /// The empty text when nothing is kept under the name.
    std::string read(std::string_view name) const;
    bool erase(std::string_view name);

private:
    CredentialStore* m_store = nullptr;
};

} // namespace mirvo
