/*
 * Records the rectangles drawn in each drawing pass and writes them as text lines for layout
 * checks. A single recorder exists only while SKAT_LAYOUT_DUMP names a target or tests enable it,
 * and noteDrawn adds elements to the current pass through it. beginPass clears the list of the
 * pass it starts. write puts screen, window and client first, then the views and the passes in
 * order.
 */
#include "skat/ui/DrawnElements.h"

#include "vordix/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<DrawnElements>& recorder()
{
    static std::unique_ptr<DrawnElements> instance;
    return instance;
}

bool& testsAsked()
{
    static bool asked = false;
    return asked;
}

} // namespace

DrawnElements* DrawnElements::active()
{
    // The environment variable is read once per process.
    static const char* const file = std::getenv("SKAT_LAYOUT_DUMP");
    const bool wanted = (file && *file) || testsAsked();
    if (!wanted)
        return nullptr;
    if (!recorder()) {
        recorder() = std::make_unique<DrawnElements>();
        // Enabled by tests without the variable, file_ stays empty, so write does nothing.
        if (file)
            recorder()->file_ = file;
    }
    return recorder().get();
}

void DrawnElements::enableForTests(bool on)
{
    testsAsked() = on;
    // Disabling drops the recorder with everything it has recorded.
    if (!on)
        recorder().reset();
}

void DrawnElements::beginPass(Pass pass)
{
    current_ = pass;
    passes_[pass].clear();
}

void DrawnElements::note(const char* kind, std::string name, const RECTANGLE& rect)
{
    // Rectangles with no width or height are not recorded.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // A name is one word in the file.
    for (char& c : name)
        if (c == ' ')
            c = '_';
    passes_[current_].push_back({kind, std::move(name), rect});
}

std::vector<DrawnElement> DrawnElements::all() const
{
    std::vector<DrawnElement> elements = views_;
    for (const auto& pass : passes_)
        elements.insert(elements.end(), pass.begin(), pass.end());
    return elements;
}

void DrawnElements::write(const RECTANGLE& screen, const RECTANGLE& window, const RECTANGLE& client)
{
    if (file_.empty())
        return;
    std::string text;
    auto line = [&](const char* kind, const std::string& name, const RECTANGLE& r, float angle = 0.0f) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, " %d %d %d %d %.2f\n", r.x, r.y, r.width, r.height,
                      static_cast<double>(angle));
        text += std::string(kind) + " " + name + numbers;
    };
    line("screen", "-", screen);
    line("window", "-", window);
    line("client", "-", client);
    for (const DrawnElement& e : all())
        line(e.kind.c_str(), e.name.empty() ? "-" : e.name, e.rect, e.angle);
    // A folder keeps every record that differs from the one before, each in
    // a file numbered in order: a script reads the moments of a game played
    // fast afterwards, none lost between two of its looks.
    const bool folder = file_.back() == '/';
    // In folder mode an unchanged record is skipped; a plain file is rewritten on every call.
    if (folder && text == written_)
        return;
    written_ = text;
    std::string target = file_;
    if (folder) {
        char number[16];
        // Files are numbered from 000001.txt upward within one recorder.
        std::snprintf(number, sizeof number, "%06d.txt", ++writes_);
        target += number;
    }
    // Written beside and renamed, so that a reader never sees half a file.
    const std::string partial = target + ".part";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out)
        return;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    std::rename(partial.c_str(), target.c_str());
}

void noteDrawn(const char* kind, const std::string& name, const RECTANGLE& rect)
{
    if (DrawnElements* drawn = DrawnElements::active())
        drawn->note(kind, name, rect);
}

void noteDrawn(const char* kind, const std::wstring& name, const RECTANGLE& rect)
{
    if (DrawnElements* drawn = DrawnElements::active())
        drawn->note(kind, vordix::toUtf8(name), rect);
}
