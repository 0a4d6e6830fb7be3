/*
 * Keeps a profile's secrets in memory and in one encrypted file, using libsodium's secretbox. The
 * constructor loads the whole file into m_secrets, and reads are answered from there without
 * touching the disk. A write or erase changes the map first, then save seals the complete map
 * again, and the change is undone if saving fails. The key comes from ensureKey, which load and
 * save both call before they need it.
 */
#include "host/desktop/SealedFileStore.h"

#include "engine/Log.h"
#include "host/desktop/Files.h"
#include "tables/PropertyList.h"

#include <sodium.h>

#include <chrono>
#include <system_error>

namespace mirvo::desktop {
namespace {

// Opens the sealed file and marks its format. After these 15 bytes come the nonce and then the
// sealed data, which begins with its authentication tag; load and save have to agree on this
// order.
constexpr std::string_view kMagic = "mirvo-sealed-1\n";

} // namespace

std::filesystem::path SealedFileStore::secretsFile(const std::filesystem::path& folder) {
    return folder / "passwords.sealed";
}

std::filesystem::path SealedFileStore::keyFile(const std::filesystem::path& folder) {
    return folder / "passwords.key";
}

SealedFileStore::SealedFileStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    // A result of 1 means the library was already running, so only a negative one is a failure.
    if (sodium_init() < 0) {
        log::error("The encryption library could not be started; passwords will not be kept");
        return;
    }
    if (!load()) {
        const std::filesystem::path file = secretsFile(m_folder);
        std::filesystem::path aside = file;
        // The time in seconds keeps files set aside on different occasions apart.
        aside += fmt::format(".damaged-{}", std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
        std::error_code error;
        std::filesystem::rename(file, aside, error);
        log::error("The saved passwords in {} could not be opened and were moved to {}", file.string(), aside.string());
        m_secrets.clear();
    }
}

bool SealedFileStore::ensureKey() {
    if (!m_key.empty()) {
        return true;
    }
    const std::filesystem::path file = keyFile(m_folder);
    // A key of the wrong size cannot have sealed anything, so it is replaced like a missing one.
    if (auto existing = readFile(file); existing && existing->size() == crypto_secretbox_KEYBYTES) {
        m_key = std::move(*existing);
        return true;
    }
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    // The key reaches the disk before it is used. If it cannot be written, m_key stays empty and
    // save stops, so nothing is sealed under a key that would be lost with the process.
    if (!writePrivateFile(file, key)) {
        return false;
    }
    m_key = std::move(key);
    return true;
}

bool SealedFileStore::load() {
    const auto sealed = readFile(secretsFile(m_folder));
    if (!sealed) {
        return true; // nothing kept yet
    }
    const std::size_t header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    // The smallest valid file has 15 + 24 + 16 = 55 bytes, and the size check keeps the
    // subtraction for the plain text below from wrapping. ensureKey comes last, so a file that
    // fails the earlier tests does not cause a key to be made. If the key file is missing, a new
    // key is made here, the file does not open with it, and the constructor moves it aside.
    if (sealed->size() < header + crypto_secretbox_MACBYTES || !sealed->starts_with(kMagic) || !ensureKey()) {
        return false;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data() + kMagic.size());
    const auto* cipher = reinterpret_cast<const unsigned char*>(sealed->data() + header);
    const std::size_t cipherSize = sealed->size() - header;
    std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
    // Checks the authentication tag as well as decrypting, so a changed file or a different key
    // fails here instead of giving wrong text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherSize, nonce,
                                   reinterpret_cast<const unsigned char*>(m_key.data())) != 0) {
        return false;
    }
    const auto parsed = parsePropertyList(plain);
    // Wiped before the result is looked at, so the plain text is also cleared when parsing failed.
    sodium_memzero(plain.data(), plain.size());
    if (!parsed || !parsed->isMap()) {
        return false;
    }
    for (const auto& [name, secret] : parsed->asMap()) {
        m_secrets.emplace(name, secret.asString());
    }
    return true;
}

bool SealedFileStore::save() {
    if (!ensureKey()) {
        return false;
    }
    ValueMap entries;
    for (const auto& [name, secret] : m_secrets) {
        entries.emplace(name, secret);
    }
    std::string plain = formatPropertyList(Value(std::move(entries)));
    // The sealed text is as long as the plain text plus the tag, so a list of 100 bytes makes a
    // file of 15 + 24 + 16 + 100 = 155.
    std::string sealed(kMagic.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    std::copy(kMagic.begin(), kMagic.end(), sealed.begin());
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + kMagic.size());
    // Each save needs a fresh nonce, because the key stays the same and secretbox loses its
    // protection when a nonce is used twice with one key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, reinterpret_cast<const unsigned char*>(m_key.data()));
    sodium_memzero(plain.data(), plain.size());
    return writePrivateFile(secretsFile(m_folder), sealed);
}

bool SealedFileStore::write(std::string_view name, std::string_view secret) {
    const auto found = m_secrets.find(name);
    // Copied before the map changes, since an overwritten secret could not be put back otherwise.
    const std::optional<std::string> previous =
        found == m_secrets.end() ? std::nullopt : std::optional<std::string>(found->second);
    m_secrets.insert_or_assign(std::string(name), std::string(secret));
    if (save()) {
        return true;
    }
    // What is in memory stays what is on disk.
    if (previous) {
        m_secrets.insert_or_assign(std::string(name), *previous);
    } else {
        m_secrets.erase(std::string(name));
    }
    return false;
}

std::optional<std::string> SealedFileStore::read(std::string_view name) {
    const auto found = m_secrets.find(name);
    if (found == m_secrets.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool SealedFileStore::erase(std::string_view name) {
    const auto found = m_secrets.find(name);
    if (found == m_secrets.end()) {
        // A name that is not kept counts as erased, and the file is not written again.
        return true;
    }
    // Taken out first, because erasing invalidates the iterator and a failed save needs the value
    // again.
    std::string previous = found->second;
    m_secrets.erase(found);
    if (save()) {
        return true;
    }
    m_secrets.emplace(std::string(name), std::move(previous));
    return false;
}

} // namespace mirvo::desktop
