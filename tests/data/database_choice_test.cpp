// Which database the editor uses: the file unless the host's option, the environment or the
// machine-wide registry names a server, the strongest first; never a password in the registry.

#include "data/database_choice.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/database.h"
#include "data/seeded_database.h"
#include "runtime/error.h"

namespace xfer::data {
namespace {

struct Setting {
    std::optional<std::string> option, variable;
    std::optional<platform::RegistryValue> registry;
};

fixture::TestServices ServicesWith(const Setting& s) {
    std::map<std::string, std::string> env, options;
    if (s.variable)
        env[kDatabaseServerVariable] = *s.variable;
    if (s.option)
        options[kDatabaseOption] = *s.option;
    fixture::TestServices services("/nowhere", env, options);
    if (s.registry) {
        services.registry->hive().set(std::string("HKEY_LOCAL_MACHINE\\") + kProductKey,
                                      kDatabaseServerValue, *s.registry);
    }
    return services;
}

platform::RegistryValue Text(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {platform::REG_SZ, bytes};
}

TEST(DatabaseChoice, TheStrongestSettingNamesTheServerElseTheFileIsUsed) {
    const struct {
        Setting setting;
        std::string server, how;
    } cases[] = {
        {{}, "", ""},
        {{{}, {}, Text("vdacom")}, "service=vdacom", "the registry value DatabaseServer"},
        {{{}, "postgresql://db1/v", Text("vdacom")}, "postgresql://db1/v", "the environment"},
        {{"host=a dbname=b", "service=x", Text("vdacom")}, "host=a dbname=b", "the --database"},
        {{"", " ", Text("host=db1")}, "host=db1", "the registry value"},  // empty is not set
    };
    for (const auto& c : cases) {
        const auto services = ServicesWith(c.setting);
        const DatabaseChoice choice = ChooseDatabase(services.view());
        EXPECT_EQ(choice.server, c.server);
        EXPECT_TRUE(choice.how.starts_with(c.how)) << choice.how;
        const std::string connection = DataBase(services.view()).GetConnectionString();
        EXPECT_EQ(connection, c.server.empty() ? "Provider=Microsoft.Jet.OLEDB.4.0;Data Source="
                                                 "/Quorvel/VDACOM+/Database/NewDB.mdb"
                                               : "Provider=PostgreSQL;Data Source=" + c.server);
    }
}

TEST(DatabaseChoice, ARegistryValueThatIsNoServerNameOrHoldsAPasswordIsRefused) {
    const std::pair<platform::RegistryValue, const char*> cases[] = {
        {{platform::REG_DWORD, {1, 0, 0, 0}}, "must be a string"},
        {Text("host=db1 password=secret"), "holds a password"},
        {Text("postgresql://editor:secret@db1/vdacom"), "holds a password"},
    };
    for (const auto& [value, why] : cases) {
        try {
            ChooseDatabase(ServicesWith({{}, {}, value}).view());
            ADD_FAILURE() << why;
        } catch (const runtime::Error& e) {
            EXPECT_NE(e.description().find(why), std::string::npos) << e.description();
        }
    }
    // The same connection string given by the host or the environment is the user's own.
    EXPECT_TRUE(
        ChooseDatabase(ServicesWith({"host=db1 password=secret", {}, {}}).view()).onServer());
}

TEST(DatabaseChoice, WhereAServerIsShownItsPasswordIsNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"host=db1 dbname=v", "host=db1 dbname=v"},
        {"host=db1 password=s3cret", "password=*** host=db1"},  // in libpq's order
        {"postgresql://ed:s3cret@db1/v", "user=ed password=*** dbname=v host=db1"},
        {"host=db1 password=s3 cret", "host=db1 ***"},  // unreadable: cut at the word
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(ShownConnectionInfo(given), shown);
}

}  // namespace
}  // namespace xfer::data
