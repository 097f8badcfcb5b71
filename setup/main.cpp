// Setup: installs the package appended to its own file. Started under the
// installer helper's name (as Setup starts itself, and as the copy kept in
// the install folder for the removal is called) it is the helper.
#include "setup/Bootstrapper.h"
#include "setup/DesktopMessageSink.h"
#include "setup/PackageInstall.h"
#include "setup/ProcessRun.h"

#include <memory>
#include <string>

int main(int argc, char** argv)
{
    vordix::setMessageSink(std::make_shared<setup::DesktopMessageSink>());
    const std::filesystem::path self = setup::ownProgramFile();
    if (argc > 0 && std::filesystem::path(argv[0]).filename() == setup::HELPER_NAME)
        return setup::processStatusOf(setup::runInstallerHelper({argv + 1, argv + argc}, self));
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    setup::LocalInstaller installer(self);
    return setup::bootstrapperMain(commandLine, installer, self);
}
