// libFuzzer target for the settings file's reader and writer. The input is
// a settings text, then (after a NUL) changes, each ended by a NUL: a first
// byte that picks a key and set or remove, the rest the value. The keys are
// a few of the program's and those the text's own lines name. After each
// change:
//   - a value set reads back, in the object and from its text read anew;
//   - a key removed is gone, in both;
//   - every other key reads as before (a change edits only its own line);
//   - the text is as damaged as before.
// A damaged text's readable lines are not damaged again.

#include "tests/support/fuzz/FuzzSupport.h"
#include "vordix/IniSettings.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using fuzzsupport::require;
using vordix::IniSettings;

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// As the program's keys are: UTF-8, '/'-separated parts, none empty.
std::string programKey(const std::string& key)
{
    std::string path;
    for (const char c : vordix::toUtf8(vordix::fromUtf8(key)))
        if (c != '/' || (!path.empty() && path.back() != '/'))
            path += c;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path.empty() ? "Leer" : path;
}

// The keys the text's lines seem to name, as "Section/Key" ('\' in a key
// is '/'); a guess may name no key at all, which must stay so.
std::vector<std::string> keysNamedIn(std::string_view text)
{
    std::vector<std::string> keys = {"Software/Quorvenel/SKAT/Preferences/20", "Software/Quorvenel/SKAT/Preferences/1",
                                     "Sprache", "General/Wert", "Neu/Wert"};
    std::string section;
    for (std::size_t start = 0; start < text.size() && keys.size() < 64;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            if (section == "General" || section == "general")
                section.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string key(trimmed(line.substr(0, equals)));
        for (char& c : key)
            if (c == '\\')
                c = '/';
        keys.push_back(programKey(section.empty() ? key : section + "/" + key));
    }
    return keys;
}

// A key as the reader tells keys apart: its section and its escaped rest.
std::string readerKey(const std::string& key)
{
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos)
        return "/" + IniSettings::escapedKey(key);
    return key.substr(0, slash) + "/" + IniSettings::escapedKey(key.substr(slash + 1));
}

// The keys to look at, each once (a key the text names twice costs one
// look-up), with their reader's keys: what a change is checked against.
struct Watched {
    std::vector<std::string> keys;
    std::vector<std::string> readerKeys;
};

Watched watched(const std::vector<std::string>& named)
{
    Watched w;
    for (const std::string& key : named)
        if (std::find(w.keys.begin(), w.keys.end(), key) == w.keys.end()) {
            w.keys.push_back(key);
            w.readerKeys.push_back(readerKey(key));
        }
    return w;
}

std::vector<std::optional<std::wstring>> valuesOf(const IniSettings& settings, const std::vector<std::string>& keys)
{
    std::vector<std::optional<std::wstring>> values;
    for (const std::string& key : keys)
        values.push_back(settings.value(key));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t textEnd = std::min(input.find('\0'), input.size());
    IniSettings settings{std::string(input.substr(0, textEnd))};

    if (settings.damaged()) {
        const IniSettings readable(settings.readableText());
        require(!readable.damaged(), "the readable lines of a damaged text read undamaged");
    }

    const std::vector<std::string> keys = keysNamedIn(settings.text());
    const Watched watch = watched(keys);
    // What every key read before the next change: after a change, what it
    // read after the last.
    std::vector<std::optional<std::wstring>> before;
    std::size_t at = textEnd + 1;
    for (int changes = 0; at < input.size() && changes < 8; ++changes) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        const unsigned char pick = static_cast<unsigned char>(input[at]);
        const std::string key = keys[(pick >> 1) % keys.size()];
        const std::size_t valueStart = std::min(at + 1, end);
        const std::wstring value = vordix::fromUtf8(input.substr(valueStart, end - valueStart));
        at = end + 1;

        if (before.empty())
            before = valuesOf(settings, watch.keys);
        const bool wasDamaged = settings.damaged();
        const std::string oldText = settings.text();
        const bool setting = (pick & 1) == 0;
        const bool changed = setting ? settings.set(key, value) : settings.remove(key);
        const IniSettings reread(settings.text());
        if (!changed)
            require(settings.text() == oldText, "a change that changes nothing leaves the text");
        if (setting) {
            require(settings.value(key) == value, "a value set reads back");
            require(reread.value(key) == value, "a value set reads back from the text");
        } else {
            require(!settings.value(key), "a key removed is gone");
            require(!reread.value(key), "a key removed is gone from the text");
        }
        require(settings.damaged() == wasDamaged && reread.damaged() == wasDamaged, "a change damages nothing");
        std::vector<std::optional<std::wstring>> after = valuesOf(settings, watch.keys);
        const std::vector<std::optional<std::wstring>> afterReread = valuesOf(reread, watch.keys);
        const std::string changedKey = readerKey(key);
        for (std::size_t i = 0; i < watch.keys.size(); ++i) {
            require(after[i] == afterReread[i], "the text reads as the object");
            if (watch.readerKeys[i] != changedKey)
                require(after[i] == before[i], "a change keeps every other key");
        }
        before = std::move(after);
    }
    return 0;
}
