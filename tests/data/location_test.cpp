// Where the database is: the file's folders from the shell and the registry, and the settings
// that name a server instead (the host's option, the environment or the machine-wide registry,
// the strongest first; never a password in the registry).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "data/database.h"
#include "data/database_choice.h"
#include "data/folders.h"
#include "runtime/error.h"
#include "support/platform_doubles.h"
#include "support/temp_database.h"

namespace xfer::data {
namespace {

using platform::RegistryValue;

RegistryValue Text(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {platform::REG_SZ, bytes};
}

// What names a server: the host's option, the environment, the machine-wide registry.
struct Setting {
    std::optional<std::string> option, variable;
    std::optional<RegistryValue> registry;
};

// A platform whose shell folder 35 is `shellFolder` (none when empty), whose registry is a hive
// that the test may fill, and where a server is named as `setting` says.
struct TestServices {
    explicit TestServices(const std::string& shellFolder, const Setting& setting = {}) {
        std::map<std::string, std::string> environment, options;
        if (setting.variable)
            environment[kDatabaseServerVariable] = *setting.variable;
        if (setting.option)
            options[kDatabaseOption] = *setting.option;
        platform::Hive hive;
        if (setting.registry) {
            hive.set(std::string("HKEY_LOCAL_MACHINE\\") + kProductKey, kDatabaseServerValue,
                     *setting.registry);
        }
        platform::PlatformParts parts;
        parts.shell = std::make_unique<test::FixedShell>(
            shellFolder.empty() ? std::nullopt : std::optional(shellFolder));
        auto hiveRegistry = std::make_unique<test::CountingRegistry>(std::move(hive));
        registry = hiveRegistry.get();
        parts.registry = std::move(hiveRegistry);
        parts.settings =  // not this process's
            std::make_unique<test::FixedSettings>(std::move(environment), std::move(options));
        services = platform::PlatformServices(std::move(parts));
    }
    platform::Platform view() const { return services.view(); }

    test::CountingRegistry* registry = nullptr;
    platform::PlatformServices services;
};

// The registry value is read whole whatever its length and taken by its type; the connection
// string carries the path only if it comes back unchanged from it. (Every path ends in
// NewDB.mdb: white space or quotes at its end cannot occur.)
TEST(Folders, ConnectionStringFollowsTheShellFolderThenTheRegistry) {
    test::TempFolder shell;
    std::filesystem::create_directories(shell.path() / "Quorvel" / "VDACOM+");
    test::TempFolder bare;  // a shell folder without the product folder
    const std::string shellKey = std::string("HKEY_LOCAL_MACHINE\\") + kShellFoldersKey;
    const std::string big(3000, 'x');

    const struct {
        const char* what;
        std::string shellFolder;
        std::optional<RegistryValue> commonAppData;  // REG_NONE: the key without the value
        std::string expected;  // the database path, or part of "error N: <description>"
    } cases[] = {
        {"under the shell folder", shell.path().string(), std::nullopt,
         shell.path().string() + "/Quorvel/VDACOM+/Database/NewDB.mdb"},
        {"registry fallback", bare.path().string(), Text("/a b/=x/'q"),
         "/a b/=x/'q/Quorvel/VDACOM+/Database/NewDB.mdb"},
        {"expandable string unexpanded", "",
         RegistryValue{platform::REG_EXPAND_SZ, {'%', 'P', '%', 0}},
         "%P%/Quorvel/VDACOM+/Database/NewDB.mdb"},
        {"more than 1024 bytes read whole", "", Text("/" + big),
         "/" + big + "/Quorvel/VDACOM+/Database/NewDB.mdb"},
        {"dword as its signed number", "",
         RegistryValue{platform::REG_DWORD, {0xfe, 0xff, 0xff, 0xff}},
         "-2/Quorvel/VDACOM+/Database/NewDB.mdb"},
        {"multi-string with its separating NUL", "",
         RegistryValue{platform::REG_MULTI_SZ, {'/', 'a', 0, 'b', 0, 0}},
         "error 5: The registry value \"Common AppData\" holds a NUL character"},
        {"no value", "", RegistryValue{platform::REG_NONE, {}}, "error 1001: Unsupported value"},
        {"white space first", "", Text(" /a"),
         "error 5: The database path  /a/Quorvel/VDACOM+/"
         "Database/NewDB.mdb begins or ends with white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestServices services(c.shellFolder);
        if (c.commonAppData && c.commonAppData->type == platform::REG_NONE) {
            services.registry->hive().createKey(shellKey);
        } else if (c.commonAppData) {
            services.registry->hive().set(shellKey, kCommonAppDataValue, *c.commonAppData);
        }
        try {
            DataBase db(services.view());
            const std::string expected =
                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + c.expected;
            EXPECT_EQ(db.GetConnectionString(), expected);
            EXPECT_EQ(db.connectionString(), expected);
            EXPECT_EQ(ParseConnectionString(expected).dataSource, c.expected);
        } catch (const runtime::Error& e) {
            EXPECT_TRUE(("error " + std::to_string(e.number()) + ": " + e.description())
                            .starts_with(c.expected))
                << e.description();
        }
        EXPECT_EQ(services.registry->openKeys(), 0);
    }
}

// The strongest setting names the server, else the file is used; an empty setting is none. A
// registry value that is no text or holds a password is refused; a password given by the host
// or the environment is the user's own.
TEST(DatabaseChoice, TheStrongestSettingNamesTheServerElseTheFileIsUsed) {
    const struct {
        Setting setting;
        std::string server, how;  // server "": the file; "refused": `how` is in the refusal
    } cases[] = {
        {{}, "", ""},
        {{{}, {}, Text("vdacom")}, "service=vdacom", "the registry value DatabaseServer"},
        {{{}, "postgresql://db1/v", Text("vdacom")}, "postgresql://db1/v", "the environment"},
        {{"host=a dbname=b", "service=x", Text("vdacom")}, "host=a dbname=b", "the --database"},
        {{"", " ", Text("host=db1")}, "host=db1", "the registry value"},
        {{"host=/s dbname=a;b password='x;y'", {}, {}},
         "host=/s dbname=a;b password='x;y'",
         "the --"},
        {{{}, {}, RegistryValue{platform::REG_DWORD, {1, 0, 0, 0}}}, "refused", "must be a string"},
        {{{}, {}, Text("host=db1 password=secret")}, "refused", "holds a password"},
        // Every keyword that carries a secret, a URI's password among them.
        {{{}, {}, Text("host=db1 sslpassword=secret")}, "refused", "holds a password"},
        {{{}, {}, Text("postgresql://ed:secret@db1/v")}, "refused", "holds a password"},
        {{{}, {}, Text("postgresql://db1/v?password=secret")}, "refused", "holds a password"},
        // A NUL would cut the server's name: refused, however the rest reads.
        {{{}, {}, Text(std::string("host=db1\0 dbname=v", 19))},
         "refused",
         "holds a NUL character (byte 9"},
    };
    for (const auto& c : cases) {
        const TestServices services("/nowhere", c.setting);
        try {
            const DatabaseChoice choice = ChooseDatabase(services.view());
            EXPECT_EQ(choice.server, c.server);
            EXPECT_TRUE(choice.how.starts_with(c.how)) << choice.how;
            const std::string connection = DataBase(services.view()).GetConnectionString();
            EXPECT_EQ(connection, c.server.empty() ? "Provider=Microsoft.Jet.OLEDB.4.0;Data Source="
                                                     "/Quorvel/VDACOM+/Database/NewDB.mdb"
                                                   : "Provider=PostgreSQL;Data Source=" + c.server);
            // The server's Data Source is a libpq connection string, semicolons and all.
            const auto parsed = ParseConnectionString(connection);
            EXPECT_EQ(parsed.onServer() ? parsed.dataSource : "", c.server);
        } catch (const runtime::Error& e) {
            EXPECT_EQ("refused", c.server);
            EXPECT_NE(e.description().find(c.how), std::string::npos) << e.description();
        }
    }
}

TEST(DatabaseChoice, WhereAServerIsShownItsPasswordIsNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"host=db1 password=s3cret", "password=*** host=db1"},  // in libpq's order
        {"postgresql://ed:s3cret@db1/v", "user=ed password=*** dbname=v host=db1"},
        {"host=db1 password=s3 cret", "host=db1 ***"},  // unreadable: cut at the word
        {"host=db1 sslpassword=k3y", "host=db1 sslpassword=***"},
        {"host=db1 sslpassword=k3 y", "host=db1 ssl***"},
        {"postgresql://ed:s3cret@db1/v?bogus=1", "postgresql://ed:***@db1/v?bogus=1"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(ShownConnectionInfo(given), shown);
}

// A NUL in a value of the registry file is refused with the file and the line that set it.
TEST(DatabaseChoice, ANulInARegistryFileValueNamesItsLine) {
    const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kProductKey;
    const std::string folders =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    for (const auto& [keyPath, value] : {std::pair{key, std::string(kDatabaseServerValue)},
                                         std::pair{folders, std::string("Common AppData")}}) {
        platform::Hive hive = platform::ParseRegFile(
            "Windows Registry Editor Version 5.00\r\n\r\n[" + keyPath + "]\r\n\"" + value +
            "\"=hex(1):2f,00,61,00,00,00,62,00,00,00\r\n");
        hive.file = "/etc/x.reg";
        platform::PlatformParts parts;
        parts.shell = std::make_unique<test::FixedShell>(std::nullopt);
        parts.registry = std::make_unique<platform::HiveRegistry>(std::move(hive));
        parts.settings = std::make_unique<test::FixedSettings>();
        const platform::PlatformServices services(std::move(parts));
        try {
            DataBase db(services.view());
            ADD_FAILURE() << value << " with a NUL was taken";
        } catch (const runtime::Error& e) {
            EXPECT_TRUE(e.description().starts_with("/etc/x.reg: Registry file, line 4: "))
                << e.description();
            EXPECT_NE(e.description().find("NUL character (byte 3 of 4)"), std::string::npos)
                << e.description();
        }
    }
}

}  // namespace
}  // namespace xfer::data
