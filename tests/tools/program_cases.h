#pragma once
// Runs the nfadmin program once per case and checks its exit status and what it printed.

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

struct ProgramCase {
    QStringList args;
    int exitCode;
    QString out, err;  // expected to be contained
};

inline void runProgramCases(const std::vector<ProgramCase>& cases) {
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess program;
        program.start(NFADMIN_PROGRAM, c.args);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
        EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
    }
}

}  // namespace testing_support
