/*
 * Reads and writes the high-score list as an XML element and keeps it sorted by points, highest
 * first. read() rejects a wrong element or document version by emptying the list, fills entries in
 * file order and sorts once. write() stores at most SHOWN_ENTRIES of them. firstEntry and
 * nextEntry share cursor_ and walkCounter_, so a walk must begin with firstEntry.
 */
#include "skat/app/Bestenliste.h"

#include "vordix/XmlHelpers.h"

#include <tinyxml2.h>

namespace {

constexpr int DOCUMENT_VERSION = 1;

std::wstring cut(const std::wstring& text, size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }

} // namespace

// A points text longer than nine characters keeps only its first nine; for example, 1234567890
// becomes "123456789".
BESTENLISTE::SKATENTRY::SKATENTRY(int points_, const std::wstring& name_, const std::wstring& date_)
    : points(points_)
    , pointsText(cut(std::to_wstring(points_), MAX_POINTS_TEXT))
    , name(cut(name_, MAX_NAME))
    , date(cut(date_, MAX_DATE))
{
}

int BESTENLISTE::onLoadFailed()
{
    clear();
    return 0;
}

bool BESTENLISTE::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    using namespace vordix::xml;
    if (!element || std::string(element->Name()) != elementName()) {
        clear();
        return false;
    }
    // A missing attribute reads as 0 and so fails this check like any other wrong version.
    if (intAttribute(element, "DokumentVersion", 0) != DOCUMENT_VERSION) {
        clear();
        return false;
    }
    // Appended in file order and sorted once at the end: the stable sort
    // gives the order that sorting after every entry gives, without the
    // quadratic cost on a long file().
    for (const tinyxml2::XMLElement* player = element->FirstChildElement("Spieler"); player;
         player = player->NextSiblingElement("Spieler")) {
        entries_.emplace_back(intAttribute(player, "Punktezahl", 0), textAttribute(player, "Name").value_or(L""),
                              textAttribute(player, "Datum").value_or(L""));
    }
    setModified(false);
    sortEntries();
    return true;
}

void BESTENLISTE::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const
{
    using namespace vordix::xml;
    setIntAttribute(element, "DokumentVersion", DOCUMENT_VERSION);
    int written = 0;
    for (const SKATENTRY& entry : entries_) {
        // written is compared before it grows, so entries 1 to 10 are written and the eleventh
        // ends the loop.
        if (written++ == SHOWN_ENTRIES)
            break;
        tinyxml2::XMLElement* player = appendChild(element, "Spieler");
        setIntAttribute(*player, "Punktezahl", entry.points);
        setTextAttribute(*player, "Datum", entry.date);
        setTextAttribute(*player, "Name", entry.name);
    }
}

void BESTENLISTE::clear()
{
    entries_.clear();
    // cursor_ is reset because iterators into the cleared list are no longer valid. A nextEntry
    // after clear() then returns 1.
    cursor_ = entries_.end();
    setModified(true);
}

void BESTENLISTE::addEntry(int points, const std::wstring& name, const std::wstring& date)
{
    entries_.emplace_back(points, name, date);
    sortEntries();
    setModified(true);
}

void BESTENLISTE::sortEntries()
{
    // std::list::sort is stable: equal points keep their order.
    entries_.sort([](const SKATENTRY& a, const SKATENTRY& b) { return a.points > b.points; });
}

int BESTENLISTE::firstEntry(SKATENTRY& out)
{
    cursor_ = entries_.begin();
    walkCounter_ = 1;
    if (cursor_ == entries_.end())
        return 1;
    out = *cursor_;
    return 0;
}

int BESTENLISTE::nextEntry(SKATENTRY& out)
{
    // walkCounter_ counts the entries handed out, this one included. After firstEntry it is 1, the
    // ninth nextEntry makes it 10 and hands out the tenth entry, and the tenth nextEntry makes it
    // 11 and returns 1.
    ++walkCounter_;
    // The cursor is never moved past end, so calls after the walk has ended keep returning 1.
    if (cursor_ != entries_.end())
        ++cursor_;
    if (walkCounter_ > SHOWN_ENTRIES || cursor_ == entries_.end())
        return 1;
    out = *cursor_;
    return 0;
}
