#include "setup/MsiLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace setup {

namespace {

std::string named(const LibraryFile& file) { return std::string(file.file) + " (Debian-Paket " + file.package + ")"; }

// Where an entry point goes (the way dlsym's own manual stores a function).
template <class Fn>
void** slot(Fn& entry)
{
    return reinterpret_cast<void**>(&entry);
}

} // namespace

std::string loadInstallerLibraries(const std::vector<LibraryFile>& files, MsiApi& api)
{
    std::vector<void*> loaded;
    for (const LibraryFile& file : files) {
        void* library = ::dlopen(file.file, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return named(file);
        loaded.push_back(library); // stays for the process: its types are registered
    }
    // A library's lookup also searches the libraries it depends on: libmsi
    // brings GLib and GObject, libgcab GIO.
    const struct {
        std::size_t library;
        const char* name;
        void** entry;
    } entries[] = {
        {0, "libmsi_database_new", slot(api.databaseNew)},
        {0, "libmsi_query_new", slot(api.queryNew)},
        {0, "libmsi_query_execute", slot(api.queryExecute)},
        {0, "libmsi_query_fetch", slot(api.queryFetch)},
        {0, "libmsi_query_close", slot(api.queryClose)},
        {0, "libmsi_record_get_string", slot(api.recordGetString)},
        {0, "libmsi_record_get_stream", slot(api.recordGetStream)},
        {0, "g_object_unref", slot(api.objectUnref)},
        {0, "g_free", slot(api.free)},
        {0, "g_error_free", slot(api.errorFree)},
        {0, "g_log_set_default_handler", slot(api.logSetDefaultHandler)},
        {1, "g_file_new_for_path", slot(api.fileNewForPath)},
        {1, "gcab_cabinet_new", slot(api.cabinetNew)},
        {1, "gcab_cabinet_load", slot(api.cabinetLoad)},
        {1, "gcab_cabinet_extract", slot(api.cabinetExtract)},
        {1, "gcab_file_get_name", slot(api.fileGetName)},
        {1, "gcab_file_set_extract_name", slot(api.fileSetExtractName)},
    };
    for (const auto& e : entries) {
        if (e.library >= loaded.size())
            return named(INSTALLER_LIBRARIES[e.library]);
        *e.entry = ::dlsym(loaded[e.library], e.name);
        if (!*e.entry)
            return named(files[e.library]);
    }
    return {};
}

const MsiApi* msiApi(std::string* missing)
{
    static MsiApi api{};
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        failure = loadInstallerLibraries(INSTALLER_LIBRARIES, api);
        // The libraries' warnings (English, with the temporary package's
        // path) would reach the user's terminal beside Setup's own message.
        if (failure.empty())
            api.logSetDefaultHandler([](const char*, int, const char*, void*) {}, nullptr);
    });
    if (missing)
        *missing = failure;
    return failure.empty() ? &api : nullptr;
}

} // namespace setup
