#pragma once
// A user who has never run the program: no engine configuration file, and a data folder
// ($XDG_DATA_HOME) inside a temporary folder that does not exist yet. The default session
// starts afresh; the environment is put back, and everything removed, when the object goes.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class NewUserHome {
public:
    NewUserHome();
    ~NewUserHome();
    NewUserHome(const NewUserHome&) = delete;
    NewUserHome& operator=(const NewUserHome&) = delete;

    QString path() const;            // the temporary folder
    QString dataHome() const;        // $XDG_DATA_HOME, missing at first
    QString configPath() const;      // where the engine looks for its configuration: nothing
    QString databaseFolder() const;  // where the alias nota_fiscal leads without configuration
    QString databaseFile() const;

private:
    QTemporaryDir dir_;
    QByteArray previousConfig_, previousDataHome_;
};

}  // namespace testing_support
