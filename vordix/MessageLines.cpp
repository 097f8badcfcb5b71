#include "vordix/MessageLines.h"

#include "vordix/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vordix {

namespace {

// Quotes and marks a path may stand between in a text.
constexpr const wchar_t* marksAroundAPath = L"\"'().,:;";

// A word as a name on the disk, without the quotes and marks around it.
bool namesAFile(const std::wstring& word)
{
    const std::size_t first = word.find_first_not_of(marksAroundAPath);
    if (first == std::wstring::npos)
        return false;
    const std::wstring name = word.substr(first, word.find_last_not_of(marksAroundAPath) + 1 - first);
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(pathFromWide(name), error));
}

bool beginsAPath(const std::wstring& word)
{
    const std::size_t start = word.find_first_not_of(marksAroundAPath);
    return start != std::wstring::npos && word[start] == L'/';
}

std::vector<std::wstring> blankSeparated(const std::wstring& line)
{
    std::vector<std::wstring> words;
    std::size_t position = 0;
    while (position <= line.size()) {
        const std::size_t end = std::min(line.find(L' ', position), line.size());
        words.push_back(line.substr(position, end - position));
        position = end + 1;
    }
    return words;
}

// How many of the words from `first` on the path that begins there takes.
std::size_t pathLength(const std::vector<std::wstring>& words, std::size_t first)
{
    std::size_t taken = 1;
    std::wstring path = words[first];
    while (first + taken < words.size()) {
        std::size_t more = 0;
        if (words[first + taken].find(L'/') != std::wstring::npos) {
            more = 1;
        } else {
            // The longest run of the next words that the disk knows as a
            // name, up to a '/' in its last word (a folder "Jean de la
            // Fontaine" is one whatever the path after it).
            std::wstring run = path;
            for (std::size_t k = first + taken; k < words.size(); ++k) {
                run += L' ' + words[k];
                const std::size_t slash = run.find(L'/', run.size() - words[k].size());
                if (namesAFile(run.substr(0, std::min(slash, run.size()))))
                    more = k + 1 - (first + taken);
            }
        }
        if (more == 0)
            break;
        for (std::size_t k = 0; k < more; ++k)
            path += L' ' + words[first + taken + k];
        taken += more;
    }
    // A path on a line of its own, which need not be there: the rest of the
    // line is its name. One the disk knows that begins a sentence ("…/skat
    // ist eine Verknüpfung; …") ends where the sentence goes on.
    if (first == 0 && !namesAFile(path))
        return words.size();
    return taken;
}

} // namespace

std::vector<std::wstring> messageWords(const std::wstring& line)
{
    const std::vector<std::wstring> blanks = blankSeparated(line);
    std::vector<std::wstring> words;
    for (std::size_t i = 0; i < blanks.size();) {
        const std::size_t length = beginsAPath(blanks[i]) ? pathLength(blanks, i) : 1;
        std::wstring word = blanks[i];
        for (std::size_t k = 1; k < length; ++k)
            word += L' ' + blanks[i + k];
        words.push_back(std::move(word));
        i += length;
    }
    return words;
}

std::vector<std::wstring> wrappedMessageLine(const std::wstring& line, double width, const LineWidth& widthOf)
{
    std::vector<std::wstring> lines;
    for (const std::wstring& word : messageWords(line)) {
        if (!lines.empty() && widthOf(lines.back() + L' ' + word) <= width)
            lines.back() += L' ' + word;
        else
            lines.push_back(word);
    }
    return lines;
}

} // namespace vordix
