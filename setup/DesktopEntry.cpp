#include "setup/DesktopEntry.h"

#include "vordix/Utf8.h"

namespace setup {

namespace {

// The entry's values are UTF-8; and GLib's launcher looks the program up
// before it undoes a doubled '%', so a path holding one is never found.
bool standsAsItIs(const std::string& path)
{
    return path.find('%') == std::string::npos && vordix::toUtf8(vordix::fromUtf8(path)) == path;
}

// A shell's printf format that writes the path's bytes: letters, digits and
// a few marks as they are, any other byte as its octal escape, so that the
// entry holds the path in plain ASCII.
std::string printfFormat(const std::string& path)
{
    static const std::string plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:=@";
    std::string format;
    for (char c : path) {
        if (plain.find(c) != std::string::npos) {
            format += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        format += '\\';
        format += static_cast<char>('0' + (byte >> 6));
        format += static_cast<char>('0' + ((byte >> 3) & 7));
        format += static_cast<char>('0' + (byte & 7));
    }
    return format;
}

} // namespace

std::string execLine(const std::string& program)
{
    if (standsAsItIs(program))
        return execArgument(program);
    return "sh -c " + execArgument("exec \"$(printf '" + printfFormat(program) + "')\"");
}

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
    const bool utf8 = vordix::toUtf8(vordix::fromUtf8(program)) == program;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Skat\n"
           "GenericName=Kartenspiel\n"
           "GenericName[en]=Card game\n"
           "Comment=Skat gegen zwei Computerspieler oder mit anderen im Netz\n"
           "Comment[en]=Skat against two computer players or with others on the network\n"
           "Exec="
           + stringValue(execLine(program)) + "\n"
           + (standsAsItIs(program) ? "TryExec=" + stringValue(program) + "\n" : "")
           // A path that is not UTF-8 cannot be a value: the entry then
           // goes without the game's picture.
           + (utf8 ? "Icon=" + stringValue(icon) + "\n" : "")
           + "Terminal=false\n"
             "Categories=Game;CardGame;\n";
}

} // namespace setup
