// The report command as a module of its own: it alone brings Qt Gui and the band engine
// (module_loader.h loads it).
#include <string>
#include <vector>

#include "report_command.h"

// `words` start with "report"; the command prints its own usage.
extern "C" __attribute__((visibility("default"))) int nfadminReport(
    const std::vector<std::string>* words, const char* /*help*/) {
    return reportCommand({words->begin() + 1, words->end()});
}
