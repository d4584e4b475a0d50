#include "failure_report.h"

#include <exception>
#include <iostream>
#include <string>

#include "engine/engine_error.h"

namespace nfadmin {

int reportFailure() {
    try {
        throw;
    } catch (const engine::EngineError& error) {
        // The initialisation message keeps its detail apart: the tool shows it too.
        const std::string message = error.what();
        std::cerr << "nfadmin: " << message << '\n';
        for (const std::string& text : error.texts())
            if (message.find(text) == std::string::npos) std::cerr << "  " << text << '\n';
    } catch (const std::exception& error) {
        std::cerr << "nfadmin: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "nfadmin: unexpected failure\n";
    }
    return 1;
}

}  // namespace nfadmin
