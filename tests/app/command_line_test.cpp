// notafiscal --version and --help, run as the built program: each prints and ends at once with
// status 0, with no display at all and with one, and starts nothing.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out, err;
};

// The program with `argument` in a home of its own, so that a start would leave its traces there.
ProgramRun runProgram(const QString& argument, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(NOTAFISCAL_PROGRAM, {argument});
    ProgramRun run;
    run.finished = program.waitForFinished(30000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
    }
    run.status = program.exitStatus();
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TEST(CommandLine, VersionAndHelpPrintAndEndWithOrWithoutADisplay) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                             "NOTAFISCAL_ENGINE_CONFIG"})
        environment.remove(name);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");

    const struct {
        const char* platform;  // empty: no display and no platform named
        const char* argument;
        const char* printed;
    } cases[] = {
        {"", "--version", "notafiscal " NOTAFISCAL_VERSION "\n"},
        {"", "--help", "Usage: notafiscal\n"},
        {"offscreen", "--version", "notafiscal " NOTAFISCAL_VERSION "\n"},
        {"offscreen", "--help", "Usage: notafiscal\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " on platform '" + c.platform + "'");
        QProcessEnvironment withPlatform = environment;
        if (*c.platform) withPlatform.insert("QT_QPA_PLATFORM", c.platform);
        const ProgramRun run = runProgram(c.argument, withPlatform);
        ASSERT_TRUE(run.finished) << "still running after 30 s";
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.printed)) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "the program started and left files";
}

}  // namespace
