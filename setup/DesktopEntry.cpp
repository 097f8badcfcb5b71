#include "setup/DesktopEntry.h"

namespace setup {

std::string execArgument(const std::string& path)
{
    std::string quoted;
    bool reserved = false;
    for (char c : path) {
        if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos)
            reserved = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return reserved ? '"' + quoted + '"' : quoted;
}

std::string stringValue(const std::string& text)
{
    std::string value;
    for (char c : text) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\r': value += "\\r"; break;
        case '\t': value += "\\t"; break;
        default: value += c;
        }
    }
    return value;
}

std::string desktopEntryText(const std::filesystem::path& installFolder)
{
    const std::string program = (installFolder / LAUNCHER_IN_INSTALL_FOLDER).string();
    const std::string icon = (installFolder / ICON_IN_INSTALL_FOLDER).string();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Skat\n"
           "GenericName=Kartenspiel\n"
           "GenericName[en]=Card game\n"
           "Comment=Skat gegen zwei Computerspieler oder mit anderen im Netz\n"
           "Comment[en]=Skat against two computer players or with others on the network\n"
           "Exec="
           + stringValue(execArgument(program))
           + "\n"
             "TryExec="
           + stringValue(program)
           + "\n"
             "Icon="
           + stringValue(icon)
           + "\n"
             "Terminal=false\n"
             "Categories=Game;CardGame;\n";
}

} // namespace setup
