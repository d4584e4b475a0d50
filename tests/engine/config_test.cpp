// The engine configuration: parsing, defaults without a file, and database name resolution.
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "engine/config.h"
#include "engine/engine_error.h"

using engine::EngineConfig;
using engine::EngineError;
using engine::EngineInitError;

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value) {
        remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void unset(const char* name) {
        remember(name);
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    void remember(const char* name) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(EngineConfig, ParsesAliasesAndDrivesWithCommentsAndCase) {
    const EngineConfig config = EngineConfig::parse(
        "; engine configuration\r\n"
        "# second comment style\n"
        "\n"
        "[ALIASES]\n"
        "  Nota_Fiscal = C:\\nota_fiscal  \r\n"
        "archive=/srv/archive\n"
        "[drives]\n"
        "c=/data/c\n"
        "D = /data/d\n");
    EXPECT_EQ(config.aliases.at("nota_fiscal"), "C:\\nota_fiscal");
    EXPECT_EQ(config.aliases.at("archive"), "/srv/archive");
    EXPECT_EQ(config.drives.at('C'), "/data/c");
    EXPECT_EQ(config.drives.at('D'), "/data/d");
}

TEST(EngineConfig, MalformedFileIsAnInitialisationFailureNamingTheLine) {
    const char* malformed[] = {
        "[Aliases]\nnota_fiscal C:\\nota_fiscal\n",  // no '='
        "[Printers]\nx=y\n",                          // unknown section
        "nota_fiscal=C:\\nota_fiscal\n",              // outside a section
        "[Drives]\nCD=/data\n",                       // not a letter
        "[Drives]\n1=/data\n",
        "[Drives]\nC=relative/folder\n",
        "[Aliases\nx=y\n",                            // unterminated header
        "[Aliases]\n=C:\\x\n",                        // no name
        "[Aliases]\nx=\n",                            // no value
        "[Aliases]\nx=another_alias\n",               // an alias must name a folder
        "[Aliases]\nx=C:\\a\xff\xfe\n",                  // invalid UTF-8
        "[Aliases]\nx=C:\\\xC0\xAF\n",                   // an overlong form
        "[Drives]\nC=postgresql://srv/nota_fiscal\n",      // a drive names no database
        "[Aliases]\nx=postgresql://srv\n",                 // a server alias names one
        "[Aliases]\nx=postgresql://u:secret@srv/db\n",     // no password in the file
        "[Aliases]\nx=postgresql://srv/db?password=secret\n",
        "[Drives]\nC=postgresql://srv?nosuchoption=1\n",  // libpq refuses it
        "[Drives]\nC=postgresql://[::1\n",                  // an unterminated address
    };
    std::vector<std::string> texts(std::begin(malformed), std::end(malformed));
    static const char withNul[] = "[Aliases]\nx=C:\\a\0b\n";
    texts.emplace_back(withNul, sizeof withNul - 1);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        try {
            EngineConfig::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const EngineInitError& error) {
            EXPECT_EQ(error.code(), engine::code::kConfiguration);
            EXPECT_STREQ(error.what(),
                         "An error occurred while attempting to initialize the database engine "
                         "(error $2109)");
            ASSERT_EQ(error.texts().size(), 1u);
            EXPECT_NE(error.texts()[0].find("line"), std::string::npos) << error.texts()[0];
            EXPECT_EQ(error.texts()[0].find("secret"), std::string::npos) << error.texts()[0];
        }
    }
}

TEST(EngineConfig, WithoutFileTheAliasReachesDriveCUnderTheDataHome) {
    QTemporaryDir dir;
    ScopedEnv env;
    env.set("NOTAFISCAL_ENGINE_CONFIG", dir.path().toStdString() + "/missing.ini");
    env.set("XDG_DATA_HOME", "/home/someone/data");
    const EngineConfig config = EngineConfig::load();
    EXPECT_EQ(config.resolveFolder("nota_fiscal"), "/home/someone/data/notafiscal/C/nota_fiscal");
    EXPECT_EQ(config.resolveFolder("C:\\nota_fiscal"),
              "/home/someone/data/notafiscal/C/nota_fiscal");

    env.unset("XDG_DATA_HOME");
    env.set("HOME", "/home/someone");
    EXPECT_EQ(EngineConfig::load().drives.at('C'), "/home/someone/.local/share/notafiscal/C");
}

TEST(EngineConfig, PathComesFromTheVariableElseTheConfigHome) {
    ScopedEnv env;
    env.set("NOTAFISCAL_ENGINE_CONFIG", "/etc/nf/engine.ini");
    EXPECT_EQ(EngineConfig::defaultPath(), "/etc/nf/engine.ini");
    env.unset("NOTAFISCAL_ENGINE_CONFIG");
    env.set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(EngineConfig::defaultPath(), "/cfg/notafiscal/engine.ini");
    env.unset("XDG_CONFIG_HOME");
    env.set("HOME", "/home/someone");
    EXPECT_EQ(EngineConfig::defaultPath(), "/home/someone/.config/notafiscal/engine.ini");
}

TEST(EngineConfig, LoadReadsTheFileAndReportsAMalformedOne) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/engine.ini";
    ScopedEnv env;
    env.set("NOTAFISCAL_ENGINE_CONFIG", path);

    std::ofstream(path) << "[Drives]\nC=/mnt/c\n[Aliases]\nnota_fiscal=C:\\nota_fiscal\n";
    EXPECT_EQ(EngineConfig::load().resolveFolder("nota_fiscal"), "/mnt/c/nota_fiscal");

    std::ofstream(path) << "[Drives]\nC=/mnt/c\ngarbage\n";
    try {
        EngineConfig::load();
        ADD_FAILURE() << "accepted";
    } catch (const EngineInitError& error) {
        ASSERT_EQ(error.texts().size(), 1u);
        EXPECT_EQ(error.texts()[0].find(path + ", line 3"), 0u) << error.texts()[0];
    }
}

TEST(EngineConfig, ResolvesNamesToFolders) {
    EngineConfig config;
    config.drives['C'] = "/data/c/";
    config.drives['D'] = "/data/d";
    config.aliases["nota_fiscal"] = "C:\\nota_fiscal";
    config.aliases["elsewhere"] = "/srv/elsewhere";
    config.aliases["on_d"] = "d:/stock\\2024\\";
    config.aliases["slashed"] = "/srv//elsewhere/";
    config.drives['E'] = "//data//e//";
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\nota_fiscal", "/data/c/nota_fiscal"},
        {"c:\\nota_fiscal\\", "/data/c/nota_fiscal"},
        {"C:\\a\\b", "/data/c/a/b"},
        {"C:", "/data/c"},
        {"C:nota_fiscal", "/data/c/nota_fiscal"},
        {"nota_fiscal", "/data/c/nota_fiscal"},
        {"NOTA_FISCAL", "/data/c/nota_fiscal"},
        {"elsewhere", "/srv/elsewhere"},
        {"on_d", "/data/d/stock/2024"},
        {"/tmp/some folder", "/tmp/some folder"},
        {"slashed", "/srv/elsewhere"},
        {"/tmp//some folder//", "/tmp/some folder"},
        {"C:\\a\\\\b\\", "/data/c/a/b"},
        {"E:\\nota_fiscal", "/data/e/nota_fiscal"},
        {"/", "/"},
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(config.resolveFolder(name), folder) << name;
}

// A drive mapped to a server makes each folder below it one of the server's databases; an
// alias may name a server database directly.
TEST(EngineConfig, ResolvesNamesToServerDatabases) {
    const EngineConfig config = EngineConfig::parse(
        "[Drives]\n"
        "C = postgresql://loja-srv\n"
        "S = postgresql://?host=/var/run/postgresql\n"
        "T = postgres://caixa@loja-srv:5433?sslmode=require\n"
        "D = /data/d\n"
        "[Aliases]\n"
        "nota_fiscal = C:\\nota_fiscal\n"
        "direto = postgresql://loja-srv/vendas?sslmode=verify-full\n"
        "local = D:\\loja\n");
    struct Case {
        const char* name;
        const char* uri;
        const char* database;
    } cases[] = {
        {"nota_fiscal", "postgresql://loja-srv", "nota_fiscal"},
        {"C:\\nota_fiscal", "postgresql://loja-srv", "nota_fiscal"},
        {"c:\\nota_fiscal\\", "postgresql://loja-srv", "nota_fiscal"},
        {"C:nota_fiscal", "postgresql://loja-srv", "nota_fiscal"},
        {"S:\\estoque", "postgresql://?host=/var/run/postgresql", "estoque"},
        {"T:\\Loja 2", "postgres://caixa@loja-srv:5433?sslmode=require", "Loja 2"},
        {"DIRETO", "postgresql://loja-srv/vendas?sslmode=verify-full", "vendas"},
        {"postgresql:///arquivo", "postgresql:///arquivo", "arquivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DatabaseLocation location = config.resolve(c.name);
        ASSERT_TRUE(location.onServer()) << location.folder;
        EXPECT_EQ(location.server.uri, c.uri);
        EXPECT_EQ(location.server.database, c.database);
        EXPECT_THROW(config.resolveFolder(c.name), EngineError);
    }
    EXPECT_EQ(config.resolve("local").folder, "/data/d/loja");
    EXPECT_FALSE(config.resolve("local").onServer());
}

TEST(EngineConfig, UnknownAliasOrDriveIsAnErrorNamingIt) {
    EngineConfig config;
    config.drives['C'] = "/data/c";
    config.drives['S'] = "postgresql://loja-srv";
    const std::pair<const char*, const char*> cases[] = {
        {"notas", "notas"},
        {"E:\\nota_fiscal", "E:"},
        {"nota\\fiscal", "nota\\fiscal"},
        {"", "No database name"},
        {"S:", "must name one database"},
        {"S:\\a\\b", "must name one database"},
        {"postgresql://loja-srv", "names no database"},
        {"postgresql://u:secret@loja-srv/db", "postgresql://u:***@loja-srv/db"},
    };
    for (const auto& [name, named] : cases) {
        try {
            config.resolve(name);
            ADD_FAILURE() << name << " resolved";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kUnknownDatabase);
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
        }
    }
}

TEST(EngineConfig, AFileThatIsNotASmallRegularTextIsRefusedAtOnceNamingIt) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ScopedEnv env;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    };
    const std::string fifo = folder + "/fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string longAlias = "C:\\" + std::string(500000, 'n');
    struct Case {
        std::string path;
        const char* why;  // empty: accepted
    } cases[] = {
        {write("bom.ini", "\xEF\xBB\xBF[Drives]\nC=/mnt/c\n"), ""},
        {write("long.ini", "[Aliases]\nx=" + longAlias + "\n[Drives]\nC=/mnt/c\n"), ""},
        {folder, "it is a folder"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {write("big.ini", "; " + std::string(2 * 1024 * 1024, 'x') + "\n"), "larger than 1024 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        env.set("NOTAFISCAL_ENGINE_CONFIG", c.path);
        try {
            const EngineConfig config = EngineConfig::load();
            EXPECT_STREQ(c.why, "") << "accepted";
            EXPECT_EQ(config.drives.at('C'), "/mnt/c");
        } catch (const EngineInitError& error) {
            ASSERT_EQ(error.texts().size(), 1u);
            const std::string& text = error.texts()[0];
            EXPECT_NE(c.why[0], '\0') << text;
            EXPECT_EQ(text.find("Cannot read " + c.path), 0u) << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
        }
    }
}
