#pragma once
// The system libraries that stand in for the Windows Installer: libmsi reads
// a package's tables and streams, libgcab unpacks the cabinet inside it
// (the GLib functions come with them). Setup loads them when it needs them,
// not when it starts: without one it still runs and can say which one is
// missing.

#include <string>
#include <vector>

namespace setup {

// GLib's error record, as the libraries fill it.
struct LibraryError {
    unsigned domain;
    int code;
    char* message;
};

// The entry points used, with the libraries' own types as void.
struct MsiApi {
    // libmsi
    void* (*databaseNew)(const char* path, unsigned flags, const char* persist, LibraryError** error);
    void* (*queryNew)(void* database, const char* query, LibraryError** error);
    int (*queryExecute)(void* query, void* record, LibraryError** error);
    void* (*queryFetch)(void* query, LibraryError** error);
    int (*queryClose)(void* query, LibraryError** error);
    char* (*recordGetString)(const void* record, unsigned field);
    void* (*recordGetStream)(void* record, unsigned field);
    // GLib, GObject, GIO
    void (*objectUnref)(void* object);
    void (*free)(void* memory);
    void (*errorFree)(LibraryError* error);
    void* (*fileNewForPath)(const char* path);
    void* (*logSetDefaultHandler)(void (*handler)(const char*, int, const char*, void*), void* data);
    // libgcab
    void* (*cabinetNew)();
    int (*cabinetLoad)(void* cabinet, void* stream, void* cancellable, LibraryError** error);
    int (*cabinetExtract)(void* cabinet, void* folder, int (*fileCallback)(void* file, void* data),
                          void* progressCallback, void* data, void* cancellable, LibraryError** error);
    const char* (*fileGetName)(void* file);
    void (*fileSetExtractName)(void* file, const char* name);
};

inline constexpr unsigned MSI_DB_READONLY = 1;

// A library file and the Debian package that brings it.
struct LibraryFile {
    const char* file;
    const char* package;
};
inline const std::vector<LibraryFile> INSTALLER_LIBRARIES = {
    {"libmsi.so.0", "libmsi0"},
    {"libgcab-1.0.so.0", "libgcab-1.0-0"},
};

// The loaded libraries (once per process); null when one is missing, and
// then missing names it ("libmsi.so.0 (Debian-Paket libmsi0)").
const MsiApi* msiApi(std::string* missing = nullptr);

// Loads these files and takes the entry points from them: empty, or what is
// missing (the first file that cannot be loaded, or one that lacks an entry
// point, with its package).
std::string loadInstallerLibraries(const std::vector<LibraryFile>& files, MsiApi& api);

} // namespace setup
