// libpq is opened only when the engine configuration names a database server, and a missing
// library is the engine's initialisation failure naming it, not a failed start.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "admin.h"
#include "support/temp_database.h"

using testing_support::TempDatabase;

namespace {

constexpr const char* kServerLibrary = "libpq.so.5";

bool serverLibraryLoaded() {
    void* handle = dlopen(kServerLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

void writeConfig(const TempDatabase& temp, const QByteArray& text) {
    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(text);
}

}  // namespace

TEST(ServerLibrary, IsOpenedOnlyOnceTheConfigurationNamesAServer) {
    // ctest runs each case in a process of its own; run after a server case in one process,
    // this one would find libpq open already.
    if (serverLibraryLoaded()) GTEST_SKIP() << "an earlier case in this process opened libpq";
    TempDatabase temp(TempDatabase::Content::Demo);
    EXPECT_TRUE(nfadmin::checkDatabase("nota_fiscal").empty());
    EXPECT_FALSE(serverLibraryLoaded());

    writeConfig(temp, "[Drives]\nC=" + temp.root().toUtf8() + "\n[Aliases]\n"
                      "caixa=postgresql://caixa@loja-srv/vendas\n");
    EXPECT_EQ(nfadmin::describeWhere("caixa").at(1), "database: vendas");
    EXPECT_TRUE(serverLibraryLoaded());
}

// The program is run with a library folder first on its search path whose libpq.so.5 is no
// library: a configuration of folders alone works as before, one naming a server gets the
// initialisation message and what the loader said.
TEST(ServerLibrary, AMissingLibraryIsTheInitialisationFailureNamingIt) {
    TempDatabase temp(TempDatabase::Content::Demo);
    QTemporaryDir libraries;
    ASSERT_TRUE(libraries.isValid());
    QFile broken(libraries.filePath(kServerLibrary));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", libraries.path());
    const char* const kAlias = "[Aliases]\nnota_fiscal=C:\\nota_fiscal\n";

    struct Case {
        QByteArray config;
        int exitCode;
        QStringList errors;
    } cases[] = {
        {"[Drives]\nC=" + temp.root().toUtf8() + "\n" + kAlias, 0, {}},
        {QByteArray("[Drives]\nC=postgresql://loja-srv\n") + kAlias,
         1,
         {"initialize the database engine (error $2108)",
          "The PostgreSQL client library could not be loaded", kServerLibrary, "libpq5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.toStdString());
        writeConfig(temp, c.config);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(NFADMIN_PROGRAM, {"where"});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode) << err.toStdString();
        for (const QString& text : c.errors) EXPECT_TRUE(err.contains(text)) << err.toStdString();
    }
}
