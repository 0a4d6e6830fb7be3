/*
 * Forwards to the connected store and turns its absence into false or empty text.
 */
#include "engine/Credentials.h"

#include "engine/Backend.h"
#include "engine/Log.h"

namespace mirvo {

bool Credentials::write(std::string_view name, std::string_view secret) {
    if (secret.empty()) {
        // The result is then that of erase(): false without a store, and with no warning logged.
        return erase(name);
    }
    if (!m_store || !m_store->write(name, secret)) {
        // The name only: the secret itself never goes into the log.
        log::warning("The secret \"{}\" could not be kept", name);
        return false;
    }
    return true;
}

std::string Credentials::read(std::string_view name) const {
    if (!m_store) {
        return {};
    }
    // An entry that is absent reads the same as an empty one.
    return m_store->read(name).value_or(std::string());
}

bool Credentials::erase(std::string_view name) {
    return m_store && m_store->erase(name);
}

} // namespace mirvo
