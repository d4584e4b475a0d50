// The session: a failed start leaves it inactive and the next call tries again; one
// connection per distinct database name.
#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "engine/result_set.h"
#include "engine/row_cursor.h"
#include "engine/session.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"

using engine::EngineConfig;

// The first start reads a config parsed from an unknown section and fails; the factory is called
// again only because that start failed, so attempts ends at 2.
TEST(Session, FailedStartStaysInactiveAndTheNextOpenTriesAgain) {
    engine_testing::EngineFolder folder;
    int attempts = 0;
    engine::Session session([&] {
        if (++attempts == 1) return EngineConfig::parse("[Unknown]\n");
        EngineConfig config;
        config.aliases["nota_fiscal"] = folder.folder();
        return config;
    });
    // Nothing has started yet: the session starts lazily on the first storage call.
    EXPECT_FALSE(session.active());
    EXPECT_THROW(session.storage("nota_fiscal"), engine::EngineInitError);
    EXPECT_FALSE(session.active());
    EXPECT_NO_THROW(session.storage("nota_fiscal"));
    EXPECT_TRUE(session.active());
    EXPECT_EQ(attempts, 2);
}

// Storages are keyed by the name exactly as given, not by the folder it leads to.
TEST(Session, OneConnectionPerNameAsGiven) {
    engine_testing::EngineFolder folder;
    EngineConfig config;
    config.drives['C'] = folder.folder() + "/..";
    config.aliases["nota_fiscal"] = folder.folder();
    engine::Session session([config] { return config; });

    auto& byAlias = dynamic_cast<engine::SqliteStorage&>(session.storage("nota_fiscal"));
    // The same name gives back the same storage object.
    EXPECT_EQ(&session.storage("nota_fiscal"), &byAlias);
    // A name differing only in case is another key, so another storage.
    EXPECT_NE(&session.storage("NOTA_FISCAL"), &byAlias);
    EXPECT_NE(&session.storage(folder.folder()), &byAlias);
    // The folder path opens a storage of its own, yet its description matches the alias's.
    EXPECT_EQ(session.storage(folder.folder()).description(), byAlias.description());
}

// With an empty config the start succeeds, so the session is active, but the unknown name throws;
// the second throw shows that no failed storage is kept under that name.
TEST(Session, UnknownNameFailsWithoutKeepingAConnection) {
    engine::Session session([] { return EngineConfig(); });
    EXPECT_THROW(session.storage("nota_fiscal"), engine::EngineError);
    EXPECT_TRUE(session.active());
    EXPECT_THROW(session.storage("nota_fiscal"), engine::EngineError);
}

TEST(Session, QueryOpenUnderTheAliasDoesNotBlockAWriteUnderTheFolderName) {
    engine_testing::EngineFolder folder;
    folder.exec("CREATE TABLE produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT, "
                "Produto CHAR(30)); INSERT INTO produto (Produto) VALUES ('a'), ('b'), ('c');");
    EngineConfig config;
    config.aliases["nota_fiscal"] = folder.folder();
    engine::Session session([config] { return config; });

    // The list stays open on its first row through the alias's storage.
    const auto list = session.storage("nota_fiscal").openQuery("select * from produto");
    ASSERT_TRUE(list->first());
    // The trailing slash still opens another storage, separate from the alias's one, whose insert
    // must commit while the list is open.
    const auto table = session.storage(folder.folder() + "/").openTable("produto.db");
    table->insert({{}, std::string("d")});
    EXPECT_EQ(folder.scalar("select count(*) from produto"), "4");
}
