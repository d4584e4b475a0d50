/*
 * Loads the report module, beside the running program or else in its installed module folder, and
 * passes the report's arguments to its exported nfadminReport entry. candidates lists the two
 * paths in the order tried. runReportModule skips a path that does not exist, notes a dlopen
 * failure or a missing entry, and returns the status of the first entry found. Otherwise a message
 * lists the reasons, with status 1.
 */
#include "report_loader.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace nfadmin {
namespace {

namespace fs = std::filesystem;

using ReportEntry = int (*)(const std::vector<std::string>*);

// Where the module may be, in the order tried.
std::vector<fs::path> candidates() {
    std::error_code error;
    // If /proc/self/exe cannot be read, the module is looked for relative to the current folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path(".") : program.parent_path();
    return {folder / NF_REPORT_MODULE, folder / NF_INSTALLED_MODULE_DIR / NF_REPORT_MODULE};
}

}  // namespace

int runReportModule(const std::vector<std::string>& args) {
    std::string failures;
    for (const fs::path& path : candidates()) {
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            failures += std::string("\n  ") + (why ? why : path.c_str());
            continue;
        }
        // The module stays loaded: Qt's objects it made may outlive this call until exit.
        if (const auto entry = reinterpret_cast<ReportEntry>(dlsym(module, "nfadminReport")))
            return entry(&args);
        failures += "\n  " + path.string() + " has no report entry";
    }
    std::cerr << "nfadmin report: the report module " << NF_REPORT_MODULE
              << " could not be loaded" << (failures.empty() ? "; it is not installed" : ":")
              << failures << '\n';
    return 1;
}

}  // namespace nfadmin
