/*
 * Turns SKAT_PATHS names into folder and file objects. Resource paths start at the program folder
 * and only move into existing levels. User-data paths start at the application-data folder, and
 * every level is created on the way down.
 */
#include "skat/app/SkatFolders.h"

#include "skat/app/SkatPaths.h"

namespace skat {

namespace {

// A single default SKAT_PATHS is built on first use, and every call in this file shares it.
const SKAT_PATHS& names()
{
    static const SKAT_PATHS paths;
    return paths;
}

} // namespace

VORDIX_FOLDER resourceFolder(std::initializer_list<std::wstring> subfolders)
{
    VORDIX_FOLDER folder;
    folder.setStandardFolder(FOLDER_PROGRAM);
    folder.changeFolder(names().folderResources);
    for (const auto& name : subfolders)
        folder.changeFolder(name);
    return folder;
}

VORDIX_FILE resourceFile(std::initializer_list<std::wstring> subfolders, const std::wstring& name)
{
    return VORDIX_FILE(resourceFolder(subfolders), name);
}

VORDIX_FOLDER userDataFolder(std::initializer_list<std::wstring> subfolders, bool* ok)
{
    VORDIX_FOLDER folder;
    folder.setStandardFolder(FOLDER_APPDATA);
    bool created = folder.createSubfolder(names().folderProgramData);
    for (const auto& name : subfolders)
        created = folder.createSubfolder(name) && created;
    if (ok)
        *ok = created;
    return folder;
}

VORDIX_FILE userDataFile(std::initializer_list<std::wstring> subfolders, const std::wstring& name)
{
    // Passes no ok pointer, so a failure to create a folder is not reported to the caller.
    return VORDIX_FILE(userDataFolder(subfolders), name);
}

} // namespace skat
