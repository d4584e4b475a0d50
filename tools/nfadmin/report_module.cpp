// The report command as a module of its own: it alone brings Qt Gui and the band engine, so
// nfadmin's other commands start with Qt Core only (report_loader.h loads it).
#include <string>
#include <vector>

#include "report_command.h"

extern "C" __attribute__((visibility("default"))) int nfadminReport(
    const std::vector<std::string>* args) {
    return reportCommand(*args);
}
