/*
 * Reads an install package through the libmsi and libgcab entry points from msiApi: openDatabase
 * opens it read-only and eachRecord runs one SQL query, handing each row to a callback.
 * readMsiPackageInfo collects four Property values. unpackMsiPackage first reads the Directory,
 * Component, File and Media tables and works out every file's place below INSTALLDIR. Only when
 * all places are plain does it extract the cabinet streams, with stageFile renaming each extracted
 * file. It then matches the staged files to the File rows by key. The version helpers parse and
 * compare four-part versions.
 */
#include "setup/MsiPackage.h"

#include "setup/MsiLibrary.h"

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <sys/statvfs.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

// A reference of the libraries' objects, released with it.
struct Unref {
    const MsiApi* api;
    void operator()(void* object) const { api->objectUnref(object); }
};
using Object = std::unique_ptr<void, Unref>;

// A GLib error, freed with it.
struct ErrorBox {
    const MsiApi& api;
    LibraryError* error = nullptr;
    ~ErrorBox()
    {
        if (error)
            api.errorFree(error);
    }
    // "?" stands in when no error was set or it carries no message.
    std::string text() const { return error && error->message ? error->message : "?"; }
};

std::string fieldText(const MsiApi& api, const void* record, unsigned field)
{
    // The returned string is the caller's and goes back with g_free; a null value reads as empty
    // text.
    char* value = api.recordGetString(record, field);
    const std::string text = value ? value : "";
    api.free(value);
    return text;
}

Object openDatabase(const MsiApi& api, const fs::path& package)
{
    ErrorBox error{api};
    // Null when the package can't be opened; the ErrorBox frees any error on return, so its text
    // is not passed on.
    return Object(api.databaseNew(package.c_str(), MSI_DB_READONLY, nullptr, &error.error), Unref{&api});
}

// Runs a query and hands each fetched record to row; false when the query
// cannot run.
template <class Row>
bool eachRecord(const MsiApi& api, void* database, const char* sql, Row&& row)
{
    ErrorBox error{api};
    Object query(api.queryNew(database, sql, &error.error), Unref{&api});
    // Execute returns nonzero on success. Rows are fetched until null, and each record is released
    // as soon as row returns.
    if (!query || !api.queryExecute(query.get(), nullptr, &error.error))
        return false;
    while (void* raw = api.queryFetch(query.get(), nullptr)) {
        Object record(raw, Unref{&api});
        row(record.get());
    }
    // The close result is ignored: the rows have already been handed over.
    api.queryClose(query.get(), nullptr);
    return true;
}

// The long name of "short|long" (or the one name given).
std::string longName(const std::string& names)
{
    const std::size_t bar = names.find('|');
    // "SKAT~1.EXE|Skat.exe" gives "Skat.exe"; "Skat.exe" stays as it is.
    return bar == std::string::npos ? names : names.substr(bar + 1);
}

// A folder's or file's name must stay one name: no path, no way up.
bool plainName(const std::string& name)
{
    // The explicit length 3 keeps the NUL in the set; a plain literal would end at it.
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

struct Directory {
    std::string parent;
    std::string name; // empty: the parent's own folder (".")
};

// The path below INSTALLDIR of a directory of the Directory table; nothing
// for a directory outside it or a broken chain.
std::optional<fs::path> belowInstallDir(const std::map<std::string, Directory>& directories, std::string id)
{
    std::vector<std::string> names;
    // At most size()+1 steps: a chain that cycles without reaching INSTALLDIR runs out and yields
    // nullopt.
    for (std::size_t depth = 0; depth <= directories.size(); ++depth) {
        if (id == "INSTALLDIR") {
            fs::path path;
            for (auto it = names.rbegin(); it != names.rend(); ++it)
                path /= *it;
            return path;
        }
        const auto it = directories.find(id);
        // A directory with no parent or its own parent (a root) ends the chain outside INSTALLDIR.
        if (it == directories.end() || it->second.parent.empty() || it->second.parent == id)
            return std::nullopt;
        // A "." directory adds no level. For example, D1 (parent INSTALLDIR, "bin") with D2
        // (parent D1, ".") gives "bin" for D2.
        if (!it->second.name.empty())
            names.push_back(it->second.name);
        id = it->second.parent;
    }
    return std::nullopt; // a loop
}

// The target name of a DefaultDir value "[short|]long[:source]".
std::string targetFolderName(const std::string& defaultDir)
{
    // "SKAT|Skat:SRC" cuts at ':' to "SKAT|Skat", then takes "Skat"; "." becomes empty, meaning
    // the parent's folder.
    const std::string name = longName(defaultDir.substr(0, defaultDir.find(':')));
    return name == "." ? std::string() : name;
}

struct Unpacking {
    const MsiApi* api;
    fs::path folder;
    std::map<std::string, std::string> stagedNames; // cabinet name -> name in folder
};

int stageFile(void* file, void* data)
{
    auto& unpacking = *static_cast<Unpacking*>(data);
    const char* name = unpacking.api->fileGetName(file);
    // Names run f0, f1, … by the map's size, so cabinet names never reach the file system;
    // returning 1 lets the file be extracted.
    const std::string staged = "f" + std::to_string(unpacking.stagedNames.size());
    unpacking.api->fileSetExtractName(file, staged.c_str());
    unpacking.stagedNames[name ? name : ""] = staged;
    return 1;
}

} // namespace

bool parseVersion(const std::string& text, MsiVersion& version)
{
    // Reset first, so missing parts stay 0 and text keeps the input even on failure. "1.2.3" gives
    // 1,2,3,0 and true; "1.2x" gives 1,2,0,0 and false; "" gives all 0 and true.
    version = MsiVersion{};
    version.text = text;
    std::size_t at = 0;
    for (int part = 0; part < 4 && at < text.size(); ++part) {
        if (part > 0) {
            if (text[at] != '.')
                return false;
            ++at;
        }
        long value = 0;
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            value = value * 10 + (text[at] - '0');
            if (value > 65535) {
                for (int rest = part; rest < 4; ++rest)
                    version.parts[rest] = 0;
                return false;
            }
            ++at;
        }
        // An empty part, as in "1..2" or a trailing ".", fails.
        if (at == start)
            return false;
        version.parts[part] = static_cast<int>(value);
    }
    return at == text.size();
}

bool versionLess(const MsiVersion& a, const MsiVersion& b)
{
    // Compares the first differing part, so 1.10 is newer than 1.9.
    for (int i = 0; i < 4; ++i)
        if (a.parts[i] != b.parts[i])
            return a.parts[i] < b.parts[i];
    return false;
}

bool versionEqual(const MsiVersion& a, const MsiVersion& b) { return a.parts == b.parts; }

bool sameProductCode(const std::string& a, const std::string& b)
{
    // Differing lengths never match; letters compare by ASCII case only.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool readMsiPackageInfo(const fs::path& package, MsiPackageInfo& info)
{
    info = MsiPackageInfo{};
    const MsiApi* api = msiApi();
    if (!api)
        return false;
    const Object database = openDatabase(*api, package);
    if (!database)
        return false;
    // True once the query has run, even when ProductCode is absent, so callers check the fields. A
    // ProductVersion that fails to parse keeps what was parsed up to the failure.
    return eachRecord(*api, database.get(), "SELECT * FROM `Property`", [&](void* record) {
        const std::string key = fieldText(*api, record, 1);
        const std::string text = fieldText(*api, record, 2);
        if (key == "ProductCode")
            info.productCode = text;
        else if (key == "ProductLanguage")
            info.productLanguage = text;
        else if (key == "ProductName")
            info.productName = text;
        else if (key == "ProductVersion")
            parseVersion(text, info.version);
    });
}

bool unpackMsiPackage(const fs::path& package, const fs::path& folder, std::vector<PackageFile>& files,
                      std::string& why)
{
    files.clear();
    std::string missing;
    const MsiApi* api = msiApi(&missing);
    // why is set only for missing libraries; a package that can't be opened returns false without
    // touching it.
    if (!api) {
        why = missing;
        return false;
    }
    const Object database = openDatabase(*api, package);
    if (!database)
        return false;
    std::map<std::string, Directory> directories;
    std::map<std::string, std::string> componentFolders;
    struct FileRow {
        std::string key, component, name;
    };
    std::vector<FileRow> rows;
    std::vector<std::string> cabinets;
    // The && chain stops at the first table that can't be queried; a duplicate key overwrites the
    // earlier row.
    const bool tables =
        eachRecord(
            *api, database.get(), "SELECT `Directory`, `Directory_Parent`, `DefaultDir` FROM `Directory`",
            [&](void* r) {
                directories[fieldText(*api, r, 1)] = {fieldText(*api, r, 2), targetFolderName(fieldText(*api, r, 3))};
            })
        && eachRecord(*api, database.get(), "SELECT `Component`, `Directory_` FROM `Component`",
                      [&](void* r) { componentFolders[fieldText(*api, r, 1)] = fieldText(*api, r, 2); })
        && eachRecord(
            *api, database.get(), "SELECT `File`, `Component_`, `FileName` FROM `File`",
            [&](void* r) {
                rows.push_back({fieldText(*api, r, 1), fieldText(*api, r, 2), longName(fieldText(*api, r, 3))});
            })
        && eachRecord(*api, database.get(), "SELECT `Cabinet` FROM `Media`",
                      [&](void* r) { cabinets.push_back(fieldText(*api, r, 1)); });
    if (!tables)
        return false;

    // Every file's place, before anything is unpacked.
    for (const FileRow& row : rows) {
        const auto component = componentFolders.find(row.component);
        const std::optional<fs::path> below =
            component == componentFolders.end() ? std::nullopt : belowInstallDir(directories, component->second);
        bool plain = below.has_value() && plainName(row.name);
        // Iterating the path visits each folder level, so every level must be a plain name.
        for (const fs::path& part : below.value_or(fs::path()))
            plain = plain && plainName(part.string());
        if (!plain) {
            why = "Das Installationspaket legt die Datei " + row.name
                  + " außerhalb des Installationsordners ab; es wird nicht installiert.";
            return false;
        }
        // files[i] belongs to rows[i]; staged is filled once extraction has run.
        files.push_back({fs::path(), *below / row.name});
    }

    // The cabinets the package carries ("#name": a stream of its own).
    Unpacking unpacking{api, folder, {}};
    // Every cabinet extracts into this one folder; the staged names keep files from different
    // cabinets apart.
    const Object target(api->fileNewForPath(folder.c_str()), Unref{api});
    bool unpacked = true;
    const bool streams = eachRecord(*api, database.get(), "SELECT `Name`, `Data` FROM `_Streams`", [&](void* r) {
        const std::string name = fieldText(*api, r, 1);
        bool wanted = false;
        for (const std::string& cabinet : cabinets)
            wanted =
                wanted || (cabinet.size() > 1 && cabinet[0] == '#' && cabinet.compare(1, std::string::npos, name) == 0);
        // After a failure the remaining streams are walked but no longer extracted.
        if (!wanted || !unpacked)
            return;
        const Object stream(api->recordGetStream(r, 2), Unref{api});
        const Object cabinet(api->cabinetNew(), Unref{api});
        ErrorBox error{*api};
        unpacked =
            stream && cabinet && api->cabinetLoad(cabinet.get(), stream.get(), nullptr, &error.error)
            && api->cabinetExtract(cabinet.get(), target.get(), &stageFile, nullptr, &unpacking, nullptr, &error.error);
    });
    if (!streams || !unpacked) {
        struct statvfs room { };
        // f_bavail of 0 is taken to mean a full file system; any other failure gets the general
        // text.
        const bool full = ::statvfs(folder.c_str(), &room) == 0 && room.f_bavail == 0;
        why = (full ? "Im Ordner " + folder.parent_path().string() + " ist kein Platz mehr, um das Paket auszupacken."
                    : "Das Paket kann im Ordner " + folder.parent_path().string() + " nicht ausgepackt werden.");
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each File row's key is looked up among the names the cabinets gave their files; a key
        // with no extracted file fails the unpack.
        const auto staged = unpacking.stagedNames.find(rows[i].key);
        if (staged == unpacking.stagedNames.end()) {
            why = "Dem Installationspaket fehlt die Datei " + rows[i].name + ".";
            return false;
        }
        files[i].staged = folder / staged->second;
    }
    return true;
}

} // namespace setup
