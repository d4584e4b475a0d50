/*
 * Finds a command's module file and runs it. candidates gives two paths, tried in order: one
 * beside the running program, then one inside its installed module folder. runModule skips a path
 * that does not exist, notes why dlopen or the dlsym lookup of the named entry failed, and returns
 * the status of the first entry it reaches. When none runs, one line on standard error lists the
 * reasons, or says the module is not installed, with status 1.
 */
#include "module_loader.h"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace nfadmin {
namespace {

namespace fs = std::filesystem;

// Where the module may be, in the order tried.
std::vector<fs::path> candidates(const char* file) {
    std::error_code error;
    // On Linux /proc/self/exe names the program's own file; if it cannot be read, the current
    // folder is used instead.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path(".") : program.parent_path();
    return {folder / file, folder / NF_INSTALLED_MODULE_DIR / file};
}

}  // namespace

int runModule(const char* file, const char* entry, const std::vector<std::string>& words,
              const char* help) {
    std::string failures;
    for (const fs::path& path : candidates(file)) {
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        // RTLD_NOW resolves every symbol at load, so a module with an unmet symbol fails here
        // rather than partway through a command.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            failures += std::string("\n  ") + (why ? why : path.c_str());
            continue;
        }
        // The module stays loaded: Qt's objects it made may outlive this call until exit.
        if (const auto run = reinterpret_cast<ModuleEntry>(dlsym(module, entry)))
            return run(&words, help);
        failures += "\n  " + path.string() + " has no entry " + entry;
    }
    // words.front() is the command's name, so the message says which command failed.
    std::cerr << "nfadmin " << (words.empty() ? "" : words.front()) << ": the module " << file
              << " could not be loaded" << (failures.empty() ? "; it is not installed" : ":")
              << failures << '\n';
    return 1;
}

}  // namespace nfadmin
