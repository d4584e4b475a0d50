/*
 * Answers --version or --help without building the application, by scanning every argument after
 * the program's own name. Both texts are fixed at compile time, with the version joined from the
 * build's macro.
 */
#include "command_line.h"

#include <string_view>

namespace {

constexpr const char* kVersion = "notafiscal " NOTAFISCAL_VERSION "\n";

constexpr const char* kUsage =
    "Usage: notafiscal\n"
    "       notafiscal --help | --version\n"
    "Issues sales invoices (Nota Fiscal): the registers of customers and products, the\n"
    "invoices with their items, and each invoice's report with preview, printing and PDF.\n"
    "Its database is the alias nota_fiscal of the engine configuration\n"
    "($NOTAFISCAL_ENGINE_CONFIG, else $XDG_CONFIG_HOME/notafiscal/engine.ini); nfadmin\n"
    "creates, checks, backs up and restores it. See notafiscal(1) and nfadmin(1).\n";

}  // namespace

std::optional<int> answerWithoutStarting(int argc, const char* const* argv, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The first of the two found decides, so "--help --version" prints only the usage; any
        // other argument is passed over, not refused.
        if (argument != "--version" && argument != "--help") continue;
        out << (argument == "--version" ? kVersion : kUsage);
        out.flush();
        return 0;
    }
    return std::nullopt;
}
