// Setup: installs the package appended to its own file. Started under the
// installer helper's name (as Setup starts itself, and as the copy kept in
// the install folder for the removal is called) it is the helper.
#include "setup/Bootstrapper.h"
#include "setup/DesktopMessageSink.h"
#include "setup/PackageInstall.h"
#include "setup/ProcessRun.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv)
{
    const std::filesystem::path self = setup::ownProgramFile();
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // A quiet run never waits for a click: no box, not even for a failure.
    if (argc > 0 && std::filesystem::path(argv[0]).filename() == setup::HELPER_NAME) {
        vordix::setMessageSink(std::make_shared<setup::DesktopMessageSink>(!setup::quietHelperRun(arguments)));
        // The removal starts its helper by the folders' names the user knows
        // (a linked home or ~/.local/opt not resolved): the helper goes by
        // them where they name this very file.
        std::error_code error;
        const bool startedByPath = argv[0][0] == '/' && std::filesystem::equivalent(argv[0], self, error);
        return setup::processStatusOf(setup::runInstallerHelper(arguments, startedByPath ? argv[0] : self));
    }
    std::string commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    vordix::setMessageSink(std::make_shared<setup::DesktopMessageSink>(!setup::quietCommandLine(commandLine)));
    setup::LocalInstaller installer(self);
    return setup::bootstrapperMain(commandLine, installer, self);
}
