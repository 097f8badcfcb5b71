#pragma once
// The text of the program's settings file, in the INI form that Qt's
// QSettings writes (and that earlier versions of the program wrote through
// it), read once into an index of its keys:
//
//   [Software]
//   Quorvenel\SKAT\Preferences\9=?@A
//   Quorvenel\SKAT\Preferences\20=\x4\a
//
// A key's first part is its section ("Software"; keys without a part go to
// [General]); inside a key '\' stands for '/' and %XX / %UXXXX for other
// characters. A value may be quoted, holds C escapes (\n, \x4, \0 ...) and,
// unquoted, ", "-separated list items (read back joined by ", "); a value
// starting with '@' is one of QSettings' typed values ("@@" is a text that
// starts with '@'). Lines are read exactly as QSettings reads them: a quote
// or a backslash at the end carries a value over the line break, ';' starts
// a comment. Lines QSettings would call a format error (no '=', a section
// without ']') make the text damaged.
//
// A change edits only the line of its key (or adds one to the end of its
// section); every other line, unknown keys and comments included, stays as
// it was. Keys are '/'-separated UTF-8 paths ("Software/Quorvenel/SKAT/
// Preferences/9"). No Qt: vordix/windows keeps the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vordix {

class IniSettings {
public:
    IniSettings() = default;
    explicit IniSettings(std::string text);
    IniSettings(IniSettings&&) noexcept = default;
    IniSettings& operator=(IniSettings&&) noexcept = default;

    const std::string& text() const { return text_; }
    // Lines that QSettings would not read, or that hold bytes that are no
    // text (no UTF-8, control characters): a file of binary bytes, or one
    // saved as UTF-16. Such lines, and keys below such a header, read as
    // absent.
    bool damaged() const { return !unreadable_.empty(); }
    // Only the readable lines (headers, keys, comments), one to a line.
    std::string readableText() const;

    // A key's text (list items joined by ", "); nothing for a missing key
    // or a typed value that is no text (a rectangle, a variant,
    // "@Invalid()").
    std::optional<std::wstring> value(std::string_view key) const;
    // The names of the keys directly below a group, sorted.
    std::vector<std::string> childKeys(std::string_view group) const;
    // Whether any key lies below the group.
    bool hasGroup(std::string_view group) const;

    // Sets a key's text; false (and the text unchanged) when it held that
    // text already.
    bool set(std::string_view key, const std::wstring& value);
    // Removes a key (every line of it); false when there was none.
    bool remove(std::string_view key);

    // The escaped forms QSettings writes (also for tests).
    static std::string escapedKey(std::string_view key);
    static std::string escapedValue(const std::wstring& value);

private:
    // A key is kept as its section's prefix (by number) and the rest in the
    // escaped form this class writes ("Quorvenel\SKAT\Preferences\9"): a
    // line written that way is indexed where it stands in the text, without
    // a copy; only other spellings are copied, in that form, into keys_.
    struct Line {
        std::uint32_t start, end;      // the line in text_ (without its line break)
        std::uint32_t value, valueEnd; // the value's raw text
        std::uint32_t section;         // index into sections_
        std::uint32_t key, keyLength;  // the escaped rest of its key, in text_ or keys_
        std::uint32_t prefix;          // index into prefixes_
        bool keyCopied;                // in keys_
    };
    struct Section {
        std::uint32_t prefix;    // index into prefixes_
        std::uint32_t start;     // start of its header (after a byte order mark for the lines before any)
        std::uint32_t headerEnd; // end of its header
        std::uint32_t lastEnd;   // end of its header or of its last key line
        bool readable = true;    // false for a header without ']'
    };
    // A key split into its section's prefix and the escaped rest.
    struct SplitKey {
        std::uint32_t prefix; // prefixes_.size() when no section has it
        std::string rest;
    };

    void parse();
    // Notes the comments between from and to, as readable or not.
    void readComments(std::size_t from, std::size_t to);
    void reindex();
    std::string_view restOf(std::size_t line) const;
    std::uint32_t prefixNumber(const std::string& prefix);
    SplitKey split(std::string_view key) const;
    // Where the keys below a group lie: its section's prefix and the start
    // of their escaped rest.
    SplitKey keysBelow(std::string_view group) const;
    // The last line of a key; NO_LINE when there is none.
    std::uint32_t find(const SplitKey& key) const;
    std::uint32_t find(std::string_view key) const { return find(split(key)); }
    static constexpr std::uint32_t NO_LINE = 0xFFFFFFFF;
    // The section a new key goes to; sections_.size() when none.
    std::size_t sectionFor(std::uint32_t prefix) const;
    // Where a new line goes after the logical line that ends at end: behind
    // the line break of its physical line (a comment runs to it), with a
    // line break of its own at the end of the text.
    std::pair<std::size_t, std::string> placeAfter(std::size_t end) const;
    // Replaces [from, to) of the text when the result reads the key back as
    // value and every other line as before; false (and nothing changed)
    // when the text around would swallow the new line (an open quote, a
    // line continued to the end).
    bool tryEdit(std::size_t from, std::size_t to, const std::string& replacement, std::string_view key,
                 const std::wstring& value);
    // Whether this text holds the lines of before, but those of the key
    // (its section's prefix and escaped rest), unchanged.
    bool keepsOtherLines(const IniSettings& before, const std::string& prefix, const std::string& rest) const;
    bool isKey(std::size_t line, const std::string& prefix, const std::string& rest) const;
    // The text without the given lines (each with its line break).
    std::string withoutLines(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) const;

    std::string text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unreadable_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> comments_; // readable ones
    // The sections' prefixes ("" for [General] and the lines before any
    // header, else "Name/"), each once.
    std::vector<std::string> prefixes_;
    std::unordered_map<std::string, std::uint32_t> prefixNumbers_;
    std::string keys_;
    // An open-addressing table of the keys: per slot the key's hash (high
    // half) and line + 1 of its last line (later lines win, as in QSettings),
    // 0 for a free slot; a power of two at least twice the lines. Built in
    // one pass even for a file of hundreds of thousands of keys.
    std::vector<std::uint64_t> slots_;
};

} // namespace vordix
