// Passwords in server URIs never reach a message: the URI as shown, and the messages of the
// configuration, of libpq's parser and of the name resolution that repeat it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/config.h"
#include "engine/engine_error.h"
#include "engine/shown_uri.h"

namespace {

struct ShownCase {
    const char* uri;
    const char* shown;
};

// Every password here is "secret" in some spelling; the hidden ones never show in a message.
const ShownCase kShownCases[] = {
    // Nothing to hide.
    {"postgresql://notafiscal@loja-srv/nota_fiscal?sslmode=require",
     "postgresql://notafiscal@loja-srv/nota_fiscal?sslmode=require"},
    {"postgresql:///nota_fiscal?host=/var/run/postgresql",
     "postgresql:///nota_fiscal?host=/var/run/postgresql"},
    {"postgresql://loja-srv/db?user=ana@loja", "postgresql://loja-srv/db?user=ana@loja"},
    {"postgresql://loja-srv?passfile=/home/ana/.pgpass",
     "postgresql://loja-srv?passfile=/home/ana/.pgpass"},
    {"postgresql://loja-srv?password=", "postgresql://loja-srv?password="},
    {"C:\\nota_fiscal", "C:\\nota_fiscal"},
    {"/srv/loja/nota_fiscal", "/srv/loja/nota_fiscal"},
    // The user information.
    {"postgresql://ana:secret@loja-srv/db", "postgresql://ana:***@loja-srv/db"},
    {"postgresql://ana:secret@h1,h2:5433/db?target_session_attrs=read-write",
     "postgresql://ana:***@h1,h2:5433/db?target_session_attrs=read-write"},
    {"postgres://ana:secret@loja-srv:5433", "postgres://ana:***@loja-srv:5433"},
    {"postgresql://ana:se%63ret@loja-srv/db", "postgresql://ana:***@loja-srv/db"},
    {"postgresql://ana:sec@ret@loja-srv/db", "postgresql://ana:***@loja-srv/db"},
    {"postgresql://ana:sec/ret@loja-srv/db", "postgresql://ana:***@loja-srv/db"},
    {"postgresql://ana:sec?ret@loja-srv/db", "postgresql://ana:***@loja-srv/db"},
    {"postgresql://ana%3Asecret@loja-srv/db", "postgresql://***@loja-srv/db"},
    {"postgresql://ana:secret@[::1", "postgresql://ana:***@[::1"},  // libpq refuses it
    {"POSTGRESQL://ana:secret@loja-srv/db", "POSTGRESQL://ana:***@loja-srv/db"},
    // A password= parameter, wherever it stands and however its name is spelt.
    {"postgresql://loja-srv?password=secret&bogus=1", "postgresql://loja-srv?password=***&bogus=1"},
    {"postgresql://loja-srv?bogus=1&password=secret", "postgresql://loja-srv?bogus=1&password=***"},
    {"postgresql://loja-srv/db?sslmode=require&PassWord=secret&application_name=x",
     "postgresql://loja-srv/db?sslmode=require&PassWord=***&application_name=x"},
    {"postgresql://loja-srv?%70assword=secret", "postgresql://loja-srv?%70assword=***"},
    {"postgresql://loja-srv?PASS%57ORD=secret", "postgresql://loja-srv?PASS%57ORD=***"},
    {"postgresql://loja-srv?password=se%zzret", "postgresql://loja-srv?password=***"},
    {"postgresql://loja-srv?password=se%63ret", "postgresql://loja-srv?password=***"},
    {"postgresql://loja-srv?sslmode=require?password=secret",
     "postgresql://loja-srv?sslmode=require?password=***"},
    {"postgresql://ana:secret@loja-srv/db?password=secret2",
     "postgresql://ana:***@loja-srv/db?password=***"},
    {"nota_fiscal?password=secret", "nota_fiscal?password=***"},
};

TEST(ShownUri, HidesEveryPasswordWhereverItStands) {
    for (const ShownCase& c : kShownCases) EXPECT_EQ(engine::shownUri(c.uri), c.shown) << c.uri;
}

// The spellings of the password the cases above hide.
bool showsAPassword(const std::string& message) {
    for (const char* secret : {"secret", "se%63ret", "se%zzret", "sec@ret", "sec/ret", "sec?ret"})
        if (message.find(secret) != std::string::npos) return true;
    return false;
}

// libpq's parser repeats the whole URI or one token of it when it refuses one; a URI it reads
// is refused for its password. Either way the message names no password.
TEST(ShownUri, NoMessageAboutAUriShowsItsPassword) {
    for (const ShownCase& c : kShownCases) {
        const std::string uri = c.uri;
        SCOPED_TRACE(uri);
        try {
            engine::checkedServerUri(uri);
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(showsAPassword(error.what())) << error.what();
        }
        for (const std::string& ini : {"[Drives]\nC = " + uri + "\n",
                                       "[Aliases]\nnota_fiscal = " + uri + "\n"}) {
            try {
                engine::EngineConfig::parse(ini);
            } catch (const engine::EngineError& error) {
                ASSERT_EQ(error.texts().size(), 1u);
                EXPECT_FALSE(showsAPassword(error.texts()[0])) << error.texts()[0];
            }
        }
        // A name given on the command line, resolved without a configuration file.
        try {
            engine::EngineConfig().resolve(uri);
        } catch (const engine::EngineError& error) {
            for (const std::string& text : error.texts())
                EXPECT_FALSE(showsAPassword(text)) << text;
        }
    }
}

TEST(ShownUri, ARefusedUriIsShownMaskedWithLibpqsReason) {
    try {
        engine::EngineConfig::parse("[Drives]\nC = postgresql://loja-srv?password=secret&bogus=1\n");
        ADD_FAILURE() << "accepted";
    } catch (const engine::EngineError& error) {
        EXPECT_EQ(error.texts().at(0),
                  "engine configuration, line 2: drive C: 'postgresql://loja-srv?password=***"
                  "&bogus=1' is not a server URI: invalid URI query parameter: \"bogus\"");
    }
}

// A text about a URI: the URI within it masked, and its password alone hidden too.
TEST(ShownUri, AMessageLosesThePasswordsOfItsUri) {
    const std::string uri = "postgresql://ana:se%63ret@[::1";
    EXPECT_EQ(engine::withoutPasswordsOf(uri, "end of string reached in URI: \"" + uri + "\""),
              "end of string reached in URI: \"postgresql://ana:***@[::1\"");
    EXPECT_EQ(engine::withoutPasswordsOf(uri, "token \"se%63ret\", or \"secret\""),
              "token \"***\", or \"***\"");
    EXPECT_EQ(engine::withoutPasswordsOf("postgresql://loja-srv", "could not connect to loja-srv"),
              "could not connect to loja-srv");
}

}  // namespace
