/*
 * Points the engine's configuration variable and XDG_DATA_HOME into a temporary folder for the
 * object's lifetime. It remembers their earlier values so the destructor can restore them, and it
 * resets the default session at both ends so no session opened under another home carries over.
 */
#include "new_user_home.h"

#include <stdexcept>

#include "default_session.h"

namespace testing_support {
namespace {

constexpr const char* kConfigVariable = "NOTAFISCAL_ENGINE_CONFIG";
constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";

// A null value stands for a variable that was not set before, so it is removed rather than set
// empty.
void putBack(const char* variable, const QByteArray& value) {
    if (value.isNull())
        qunsetenv(variable);
    else
        qputenv(variable, value);
}

}  // namespace

NewUserHome::NewUserHome()
    : previousConfig_(qgetenv(kConfigVariable)), previousDataHome_(qgetenv(kDataHomeVariable)) {
    // Throwing here stops the constructor before any variable is changed.
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    qputenv(kConfigVariable, configPath().toUtf8());
    qputenv(kDataHomeVariable, dataHome().toUtf8());
    resetDefaultSession();
}

NewUserHome::~NewUserHome() {
    resetDefaultSession();
    putBack(kConfigVariable, previousConfig_);
    putBack(kDataHomeVariable, previousDataHome_);
}

QString NewUserHome::path() const { return dir_.path(); }
QString NewUserHome::dataHome() const { return path() + "/data"; }
QString NewUserHome::configPath() const { return path() + "/config/notafiscal/engine.ini"; }
QString NewUserHome::databaseFolder() const { return dataHome() + "/notafiscal/C/nota_fiscal"; }
QString NewUserHome::databaseFile() const { return databaseFolder() + "/database.sqlite3"; }

}  // namespace testing_support
