/*
 * Explains in German why a file operation on a path failed. It first looks for something that is
 * not a folder standing where a folder above the path has to be, and only when there is none does
 * it turn the errno value into a short phrase. Both checks use the error_code overloads of
 * std::filesystem, so a failing status query does not throw.
 */
#include "setup/WriteFailure.h"

#include <cerrno>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

fs::path fileWhereAFolderGoes(const fs::path& path)
{
    std::vector<fs::path> above;
    // Collects the ancestors from the nearest parent upward. It stops before the root, whose
    // parent is itself, or when a relative path runs out. For /a/b/c it holds /a/b and /a.
    for (fs::path f = path.parent_path(); !f.empty() && f != f.parent_path(); f = f.parent_path())
        above.push_back(f);
    // Checks from the top down, so the highest blocker is named. The first place that is not a
    // folder decides: an existing file or a link leading nowhere is returned, while a missing
    // place ends the search with an empty path, since nothing below it can exist.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        std::error_code error;
        const fs::file_status status = fs::status(*it, error);
        if (fs::is_directory(status))
            continue;
        // A link that leads nowhere stands in the way as a file does.
        return fs::exists(status) || fs::is_symlink(fs::symlink_status(*it, error)) ? *it : fs::path();
    }
    return {};
}

std::string causeOf(const fs::path& path, int errorNumber)
{
    const fs::path inTheWay = fileWhereAFolderGoes(path);
    if (!inTheWay.empty()) {
        std::error_code error;
        return ": " + inTheWay.string()
               + (fs::is_symlink(fs::symlink_status(inTheWay, error)) && !fs::exists(inTheWay, error)
                      ? " ist eine Verknüpfung, die ins Leere führt, wo ein Ordner sein muss"
                      : " ist eine Datei, wo ein Ordner sein muss");
    }
    switch (errorNumber) {
    case 0: return {};
    case EACCES:
    case EPERM: return ": keine Berechtigung";
    case ENOSPC:
    case EDQUOT: return ": der Datenträger ist voll";
    case EROFS: return ": das Dateisystem ist nur lesbar";
    case EEXIST: {
        std::error_code error;
        return fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(path, error)
                   ? ": dort steht eine Verknüpfung, die ins Leere führt"
                   : ": dort steht schon eine andere Datei";
    }
    case ENAMETOOLONG: return ": der Name ist zu lang";
    case EIO: return ": Ein-/Ausgabefehler des Datenträgers";
    case ENOENT: return ": die Datei oder ein Ordner darüber fehlt";
    case ENOTDIR: return ": ein Ordner auf dem Weg dorthin ist keiner";
    case EISDIR: return ": dort steht ein Ordner";
    case ENOTEMPTY: return ": der Ordner ist nicht leer";
    case ELOOP: return ": zu viele Verknüpfungen hintereinander";
    case EBUSY:
    case ETXTBSY: return ": die Datei ist in Gebrauch";
    case EMFILE:
    case ENFILE: return ": zu viele Dateien sind geöffnet";
    case ENOMEM: return ": der Speicher reicht nicht";
    case EFBIG: return ": die Datei wird zu groß";
    // The system's own text would be English inside a German sentence.
    default: return ": Systemfehler " + std::to_string(errorNumber);
    }
}

} // namespace setup
