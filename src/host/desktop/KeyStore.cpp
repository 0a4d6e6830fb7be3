/*
 * Decides which key store holds a profile's passwords and opens it. The first start probes the
 * desktop's store, falls back to the sealed file and records the outcome; later starts follow the
 * record. A result without a store carries the reason as text.
 */
#include "host/desktop/KeyStore.h"

#include "host/desktop/Files.h"
#include "host/desktop/SealedFileStore.h"

#include <fmt/format.h>

namespace mirvo::desktop {
namespace {

constexpr std::string_view kSecretService = "secret-service";
constexpr std::string_view kSealedFile = "sealed-file";

KeyStore sealed(const std::filesystem::path& profile) {
    return {std::make_unique<SealedFileStore>(profile), KeyStore::Kind::SealedFile, {}};
}

} // namespace

std::filesystem::path keyStoreChoiceFile(const std::filesystem::path& profile) {
    return profile / "keystore";
}

KeyStore openKeyStore(const std::filesystem::path& profile, const KeyStoreProbe& probe,
                      SecretServiceStore::Unreachable unreachable) {
    const auto choiceFile = keyStoreChoiceFile(profile);
    std::string choice = readFile(choiceFile).value_or(std::string());
    // The record is written with a line end, which would spoil the comparisons below.
    while (!choice.empty() && (choice.back() == '\n' || choice.back() == '\r')) {
        choice.pop_back();
    }
    std::string why;
    if (choice == kSecretService) {
        // There is no fallback to the sealed file here, because the passwords already kept would
        // not be found in it.
        if (!probe(why)) {
            return {nullptr, KeyStore::Kind::SecretService,
                    fmt::format("The desktop's key store holds this profile's passwords and cannot be reached ({}). "
                                "Start it and try again.",
                                why)};
        }
        return {
            std::make_unique<SecretServiceStore>(profile, std::move(unreachable)), KeyStore::Kind::SecretService, {}};
    }
    if (choice == kSealedFile) {
        return sealed(profile);
    }
    // An unknown word is refused rather than replaced, so the record is not overwritten. An empty
    // or unreadable file counts as no choice.
    if (!choice.empty()) {
        return {nullptr, KeyStore::Kind::SealedFile,
                fmt::format("{} names no known key store: \"{}\"", choiceFile.string(), choice)};
    }
    // A profile that has kept no password yet: the choice is made now and never again.
    const bool desktop = probe(why);
    const std::string_view made = desktop ? kSecretService : kSealedFile;
    // The record comes before the store is opened, so no password can be kept in a store the
    // profile does not name.
    if (!writePrivateFile(choiceFile, fmt::format("{}\n", made))) {
        return {nullptr, KeyStore::Kind::SealedFile, fmt::format("Cannot write {}", choiceFile.string())};
    }
    if (desktop) {
        return {
            std::make_unique<SecretServiceStore>(profile, std::move(unreachable)), KeyStore::Kind::SecretService, {}};
    }
    return sealed(profile);
}

} // namespace mirvo::desktop
