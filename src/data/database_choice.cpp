#include "data/database_choice.h"

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/error.h"
#include "runtime/text.h"

namespace xfer::data {

namespace {

constexpr long kBadSetting = 5;  // Invalid procedure call or argument

[[noreturn]] void RaiseSetting(const std::string& description) {
    runtime::Raise(kBadSetting, std::string(runtime::kComponentSource), description);
}

std::string SettingName() {
    return std::string("the registry value ") + kDatabaseServerValue +
           " under HKEY_LOCAL_MACHINE\\" + kProductKey + " (" + platform::kDefaultRegistryFile +
           ")";
}

// The machine-wide value as text; nothing when the key or the value is not there.
std::optional<std::string> RegistrySetting(platform::Registry& registry) {
    platform::HKEY key = 0;
    if (registry.RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kProductKey, platform::KEY_READ, key) !=
        platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(256);
    std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
    std::uint32_t type = platform::REG_NONE;
    long answer = registry.RegQueryValueEx(key, kDatabaseServerValue, type, buffer.data(), size);
    if (answer == platform::ERROR_MORE_DATA) {
        buffer.assign(size, 0);
        answer = registry.RegQueryValueEx(key, kDatabaseServerValue, type, buffer.data(), size);
    }
    registry.RegCloseKey(key);
    if (answer != platform::ERROR_SUCCESS)
        return std::nullopt;
    if (type != platform::REG_SZ && type != platform::REG_EXPAND_SZ)
        RaiseSetting(SettingName() + " must be a string naming the database server.");
    std::string text(buffer.begin(), buffer.begin() + std::min<std::size_t>(size, buffer.size()));
    // The data ends with its terminating NUL; one before it would cut the server's name.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        const std::string origin =
            registry.origin(platform::HKEY_LOCAL_MACHINE, kProductKey, kDatabaseServerValue);
        RaiseSetting((origin.empty() ? "" : origin + ": ") + SettingName() +
                     " holds a NUL character (byte " + std::to_string(nul + 1) + " of " +
                     std::to_string(text.size()) + "): a connection string cannot contain one.");
    }
    return text;
}

using ConnectionOptions = std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)>;

// The options a connection string gives; null when libpq cannot read it (connecting will say
// why).
ConnectionOptions Options(const std::string& connectionInfo) {
    char* error = nullptr;
    ConnectionOptions options(PQconninfoParse(connectionInfo.c_str(), &error), PQconninfoFree);
    PQfreemem(error);
    return options;
}

bool Given(const PQconninfoOption& option) {
    return option.val != nullptr && *option.val != '\0';
}

// The keywords whose value is a secret: the password (a URI's password included, which libpq
// reads as this keyword) and the pass phrase of the client's key.
bool Secret(const PQconninfoOption& option) {
    const std::string_view keyword = option.keyword;
    return keyword == "password" || keyword == "sslpassword";
}

bool HoldsPassword(const std::string& connectionInfo) {
    const ConnectionOptions options = Options(connectionInfo);
    for (const PQconninfoOption* o = options.get(); o != nullptr && o->keyword != nullptr; ++o) {
        if (Secret(*o) && Given(*o))
            return true;
    }
    return false;
}

// Text libpq cannot read, shown without what may be a secret: nothing from the word password
// on, and no password of a URI's user part ("postgresql://user:secret@host").
std::string ShownUnreadable(const std::string& text) {
    const std::size_t password = runtime::ToUpper(text).find("PASSWORD");
    std::string shown = text.substr(0, password);
    if (password != std::string::npos)
        shown += "***";
    const std::size_t scheme = shown.find("://");
    const std::size_t at = shown.find('@', scheme == std::string::npos ? 0 : scheme);
    if (scheme != std::string::npos && at != std::string::npos) {
        const std::size_t colon = shown.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at)
            shown.replace(colon + 1, at - colon - 1, "***");
    }
    return shown;
}

std::optional<std::string> NonEmpty(std::optional<std::string> value) {
    if (value && runtime::Trim(*value).empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::string ServerConnectionInfo(std::string_view setting) {
    const std::string_view text = runtime::Trim(setting);
    const bool connectionString = text.find('=') != std::string_view::npos ||
                                  text.starts_with("postgresql://") ||
                                  text.starts_with("postgres://");
    return connectionString ? std::string(text) : "service=" + std::string(text);
}

std::string ShownConnectionInfo(const std::string& connectionInfo) {
    const ConnectionOptions options = Options(connectionInfo);
    if (!options)
        return ShownUnreadable(connectionInfo);
    if (!HoldsPassword(connectionInfo))
        return connectionInfo;
    std::string shown;
    for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
        if (!Given(*o))
            continue;
        const std::string value = Secret(*o) ? "***" : o->val;
        const bool quote = value.find_first_of(" '\\") != std::string::npos;
        shown += (shown.empty() ? "" : " ") + std::string(o->keyword) + "=" +
                 (quote ? "'" + value + "'" : value);
    }
    return shown;
}

DatabaseChoice ChooseDatabase(const platform::Platform& platform) {
    if (const auto option = NonEmpty(platform.settings.hostOption(kDatabaseOption))) {
        return {ServerConnectionInfo(*option), std::string("the ") + kDatabaseOption + " option"};
    }
    if (const auto variable =
            NonEmpty(platform.settings.environmentVariable(kDatabaseServerVariable))) {
        return {ServerConnectionInfo(*variable),
                std::string("the environment variable ") + kDatabaseServerVariable};
    }
    if (const auto value = NonEmpty(RegistrySetting(platform.registry))) {
        const std::string server = ServerConnectionInfo(*value);
        if (HoldsPassword(server)) {
            RaiseSetting(SettingName() +
                         " holds a password. Passwords belong in libpq's password file "
                         "(~/.pgpass or PGPASSFILE) or its service file, never in the "
                         "machine-wide registry file.");
        }
        return {server, SettingName()};
    }
    return {};
}

}  // namespace xfer::data
