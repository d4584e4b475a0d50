// Drives naming a server: libpq's own URI syntax, a primary and its standby included, read for
// the database and shown as the server(s) a workstation reaches.
#include <gtest/gtest.h>

#include "engine/server/server_location.h"

namespace {

TEST(ServerLocation, AUriNamingSeveralHostsIsAcceptedAndShowsEach) {
    struct Case {
        const char* uri;
        const char* database;
        const char* server;
    };
    const Case cases[] = {
        {"postgresql://loja-srv/nf", "nf", "loja-srv"},
        {"postgresql://loja-srv:5433/nf", "nf", "loja-srv:5433"},
        {"postgresql://loja-srv,loja-srv2/nf?target_session_attrs=read-write", "nf",
         "loja-srv, loja-srv2"},
        {"postgresql://loja-srv:5433,loja-srv2/nf?target_session_attrs=read-write", "nf",
         "loja-srv:5433, loja-srv2"},
        {"postgresql://loja-srv,loja-srv2/nf?port=5433", "nf", "loja-srv:5433, loja-srv2:5433"},
        {"postgresql://notafiscal@/?host=/run/a,/run/b&target_session_attrs=read-write", "",
         "/run/a, /run/b"},
        {"postgresql://10.0.0.1,10.0.0.2:6432/nf", "nf", "10.0.0.1, 10.0.0.2:6432"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(engine::checkedServerUri(c.uri), c.database);
        EXPECT_EQ(engine::addressOf({c.uri, "nf"}).server, c.server);
    }
}

}  // namespace
