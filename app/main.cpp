// The program: start-up, the main menu's event loop, and the end when the main menu closes.
// --version and --help are answered before anything starts.
#include <iostream>

#include "application.h"
#include "command_line.h"

int main(int argc, char** argv) {
    if (const auto status = answerWithoutStarting(argc, argv, std::cout)) return *status;
    Application application(argc, argv);
    return application.run();
}
