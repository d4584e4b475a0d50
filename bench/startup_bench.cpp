// Start-up against a bare Qt window: the time from starting the program to its first window
// mapped on the X display (the X server's MapNotify), its peak resident memory by then and the
// shared libraries it has loaded; and nfadmin's commands that draw nothing against the sqlite3
// shell. Rounds are interleaved; figures are medians.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "command_line.h"
#include "temporary_folder.h"
#include "timing.h"

// posix_spawnp needs the current environment so that the children inherit HOME, the XDG folders
// and QT_QPA_PLATFORM as set in main.
extern char** environ;

namespace {

constexpr const char* kUsage =
    "Usage: startup_bench [ROUNDS]\n"
    "Starts the program, a bare Qt window and one with a line of text ROUNDS times each\n"
    "(default 11), interleaved, on the X display of DISPLAY (e.g. under xvfb-run -a), and\n"
    "times each to its first window mapped; then times nfadmin --version, --help and where against sqlite3 --version.\n"
    "The program runs on a demo database in a temporary home (honours TMPDIR).\n";

using Clock = std::chrono::steady_clock;

// One launch's figures. Only timeToWindow fills libraries and libpq; timeToExit leaves them at 0
// and false.
struct Run {
    double milliseconds = 0;
    double peakMegabytes = 0;
    int libraries = 0;
    bool libpq = false;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
    std::exit(1);
}

// Starts the command by searching PATH, without waiting for it. The child's stdout and stderr go
// to /dev/null so nothing it prints mixes with the printed table. Any failure to start ends the
// benchmark.
pid_t spawn(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    // The pointers stay valid because `words` outlives the spawn call.
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) fail("cannot start " + words[0]);
    return child;
}

// The process's own peak resident memory in MB, from the kernel's high-water mark. (A parent's
// ru_maxrss for a child would also count this benchmark's memory, which the child shares
// until it starts its program.)
double peakMegabytesOf(pid_t process) {
    // VmHWM is given in kB. For a line "VmHWM:    51200 kB", stod skips the spaces and stops at "
    // kB", giving 51200 / 1024 = 50 MB.
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    // Reached when the file cannot be read (for example, the process has already gone) or has no
    // VmHWM line.
    fail("cannot read the memory of process " + std::to_string(process));
}

// The distinct shared objects in the process's address space.
std::set<std::string> sharedObjects(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> objects;
    // A pathname in a maps line starts at the first '/'. A library is mapped as several segments,
    // so the set keeps one entry per path. Any path containing ".so", such as libc.so.6, counts.
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            objects.insert(line.substr(slash));
    }
    return objects;
}

// The program started and timed to its first top-level window mapped, then ended.
Run timeToWindow(xcb_connection_t* display, const std::vector<std::string>& words) {
    const std::string& program = words.front();
    // The clock starts before the spawn, so the cost of starting the process is part of the time.
    const auto start = Clock::now();
    const pid_t child = spawn(words);
    pollfd watch{xcb_get_file_descriptor(display), POLLIN, 0};
    Run run;
    for (bool mapped = false; !mapped;) {
        // The flush sends any queued requests, including the root's event mask set in main before
        // the first call.
        xcb_flush(display);
        // All queued events are drained each pass, so events left over from the previous child's
        // end are read and dropped here.
        while (xcb_generic_event_t* event = xcb_poll_for_event(display)) {
            // The high bit of response_type marks events sent by a client, so it is masked off
            // before comparing. With SubstructureNotify on the root, only top-level windows report
            // a map.
            mapped = mapped || (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        if (mapped) break;
        if (xcb_connection_has_error(display)) fail("lost the X display");
        // WNOHANG makes this a check rather than a wait: it returns the child's pid only if the
        // child has already exited.
        if (waitpid(child, nullptr, WNOHANG) == child) fail(program + " ended before its window");
        if (Clock::now() - start > std::chrono::seconds(30)) fail(program + " showed no window");
        // Wakes on new X data or after 50 ms at most, so the exit and the 30 s timeout checks run
        // even when no events arrive.
        poll(&watch, 1, 50);
    }
    run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Read while the child is still alive, just after its window maps.
    const std::set<std::string> objects = sharedObjects(child);
    run.libraries = static_cast<int>(objects.size());
    run.libpq = std::any_of(objects.begin(), objects.end(), [](const std::string& object) {
        return object.find("/libpq.so") != std::string::npos;
    });
    // The first paint follows the map; it belongs to the start-up's memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.peakMegabytes = peakMegabytesOf(child);
    kill(child, SIGTERM);
    // The child is reaped before the next launch, so no zombie remains and launches never overlap.
    waitpid(child, nullptr, 0);
    return run;
}

// The program run to its end, its memory read as it stops at its exit (ptrace), before the
// kernel frees it.
Run timeToExit(const std::vector<std::string>& words) {
    Run run;
    const auto start = Clock::now();
    // The clock starts before the fork, so the time includes the fork and exec.
    const pid_t child = fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        // With PTRACE_TRACEME, a successful execvp stops the child with SIGTRAP before its program
        // runs. If exec fails, the wait at 144 reaps exit status 127, the loop below never runs,
        // and the check at 157 reports the failure.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Only stdout is silenced; stderr stays on the terminal.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);  // stopped as its program starts
    // TRACEEXIT stops the child at its exit while its memory is still mapped. EXITKILL kills the
    // child if this benchmark dies first.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        // Any other stop is a signal meant for the child, and it is passed back on when the child
        // continues.
        int signal = WSTOPSIG(status);
        // An exit-event stop reports SIGTRAP with PTRACE_EVENT_EXIT in the next byte of the
        // status. This is the one moment the time and peak memory are read.
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.milliseconds =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.peakMegabytes = peakMegabytesOf(child);
            // The trap belongs to the tracing, so it is not delivered to the child.
            signal = 0;
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    // Ending on a signal or with a nonzero status ends the benchmark.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(words[0] + " failed");
    return run;
}

// Parallel lists with one entry per run. The library counts are stored as doubles so that median
// can take them. libpq is set if any run loaded it.
struct Figures {
    std::vector<double> milliseconds, megabytes, libraries;
    bool libpq = false;
    void add(const Run& run) {
        milliseconds.push_back(run.milliseconds);
        megabytes.push_back(run.peakMegabytes);
        libraries.push_back(run.libraries);
        libpq = libpq || run.libpq;
    }
};

// Each column's median is taken separately, so time and memory may come from different rounds. For
// example, 120 ms against 80 ms prints 1.50x, and 45.0 MB against 30.0 MB prints +15.0 MB.
void printRatio(const char* what, const Figures& measured, const char* baselineName,
                const Figures& baseline) {
    const double time = bench::median(measured.milliseconds);
    const double base = bench::median(baseline.milliseconds);
    std::printf("| %s | %.1f ms, %.1f MB | %s: %.1f ms, %.1f MB | %.2fx, %+.1f MB |\n", what,
                time, bench::median(measured.megabytes), baselineName, base,
                bench::median(baseline.megabytes), time / base,
                bench::median(measured.megabytes) - bench::median(baseline.megabytes));
}

// Every child inherits these variables, so the programs read and write their settings and data
// inside the temporary folder. cleanPath removes doubled slashes that TMPDIR may bring.
void setHome(const QString& home) {
    for (const auto& [name, folder] :
         {std::pair{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"},
          {"XDG_DATA_HOME", home + "/data"}, {"XDG_CACHE_HOME", home + "/cache"}})
        setenv(name, QDir::cleanPath(folder).toLocal8Bit().constData(), 1);
    unsetenv("NOTAFISCAL_ENGINE_CONFIG");
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CommandLine words("startup_bench", kUsage, argc, argv);
    words.takesAtMost(1);
    // 11 rounds unless ROUNDS is given.
    const int rounds = argc > 1 ? words.number(argv[1], "ROUNDS", 1) : 11;
    if (!std::getenv("DISPLAY")) words.refuse("needs an X display: run it under xvfb-run -a");

    bench::TemporaryFolder home(QDir::tempPath() + "/startup_bench-XXXXXX");
    if (!home.isValid()) fail("cannot make a temporary folder");
    setHome(home.path());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Creates the demo database in the temporary home before any timing. The figures from this run
    // are discarded, but a failure still ends the benchmark.
    timeToExit({NF_NFADMIN, "init", "--demo"});

    // A null display name makes xcb use DISPLAY.
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(display)) fail("cannot open the X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // After this, the server reports a MapNotify for every child of the root, which is what
    // timeToWindow waits for.
    xcb_change_window_attributes(display, root, XCB_CW_EVENT_MASK, &events);

    Figures program, bare, text;
    // These two runs are discarded; they only load the binaries and libraries from disk once.
    timeToWindow(display, {NF_BARE_WINDOW, "--text"});  // warms the page cache for all
    timeToWindow(display, {NF_NOTAFISCAL});
    // Each round runs all three programs in turn, so any drift in machine load affects them alike.
    for (int round = 0; round < rounds; ++round) {
        program.add(timeToWindow(display, {NF_NOTAFISCAL}));
        bare.add(timeToWindow(display, {NF_BARE_WINDOW}));
        text.add(timeToWindow(display, {NF_BARE_WINDOW, "--text"}));
    }
    xcb_disconnect(display);

    Figures version, help, where, sqlite;
    // The command-line tools run three times as many rounds, for example 33 of each with the
    // default 11.
    for (int round = 0; round < 3 * rounds; ++round) {
        version.add(timeToExit({NF_NFADMIN, "--version"}));
        help.add(timeToExit({NF_NFADMIN, "--help"}));
        where.add(timeToExit({NF_NFADMIN, "where"}));
        sqlite.add(timeToExit({"sqlite3", "--version"}));
    }

    std::printf("%d rounds, medians\n\n| measure | time, peak RSS | baseline | ratio |\n"
                "|---|---|---|---|\n", rounds);
    printRatio("notafiscal to its main window mapped", program, "bare Qt window", bare);
    printRatio("notafiscal to its main window mapped", program, "bare Qt window with a line of text",
               text);
    printRatio("`nfadmin --version`", version, "`sqlite3 --version`", sqlite);
    printRatio("`nfadmin --help`", help, "`sqlite3 --version`", sqlite);
    printRatio("`nfadmin where`", where, "`sqlite3 --version`", sqlite);
    // Library counts come only from the window runs; both counts are taken at the moment the first
    // window maps.
    std::printf("\nshared objects mapped when the window maps: notafiscal %.0f, bare Qt window "
                "%.0f; libpq loaded by notafiscal: %s\n",
                bench::median(program.libraries), bench::median(bare.libraries),
                program.libpq ? "yes" : "no");
    return 0;
}
