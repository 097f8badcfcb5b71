/*
 * Reads and writes a deal with its comment as an XML document. read checks the root name and the
 * version, fills a local deal hand by hand and takes forehand from VH_POS. Only when all of that
 * succeeds does it replace deal_ and comment_. write stores the three hands, forehand and the
 * comment, but no skat.
 */
#include "skat/engine/KartenverteilungDoc.h"

#include "vordix/XmlHelpers.h"

#include <cstring>
#include <tinyxml2.h>

namespace {
const char* const HAND_ELEMENTS[3] = {"Blatt1", "Blatt2", "Blatt3"};
}

KARTENVERTEILUNG_DOC::KARTENVERTEILUNG_DOC() { setFileKind(5); }

KARTENVERTEILUNG_DOC::~KARTENVERTEILUNG_DOC() = default;

bool KARTENVERTEILUNG_DOC::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument& document)
{
    readError_.clear();
    // Each refusal records its reason and marks the document modified through onLoadFailed before
    // returning false.
    auto refuse = [this](std::wstring why) {
        readError_ = std::move(why);
        onLoadFailed();
        return false;
    };
    if (element == nullptr || std::strcmp(element->Name(), elementName()) != 0)
        return refuse(L"Die Datei enth\u00e4lt keine Kartenverteilung.");
    const int version = vordix::xml::intAttribute(element, "DokumentVersion", 0);
    if (version != VERSION)
        return refuse(L"Die Kartenverteilung hat die Version " + std::to_wstring(version)
                      + L", die dieses Programm nicht lesen kann.");

    // The deal is filled into a local copy, so a refused forehand leaves deal_ untouched. A hand
    // whose element is missing stays as default-constructed.
    KARTENVERTEILUNG read;
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        const auto* hand = vordix::xml::firstChild(vordix::xml::firstChild(element, HAND_ELEMENTS[seat]), "EINBLATT");
        if (hand)
            read.hands[seat].read(hand, document);
    }
    if (const auto* vh = element->FirstChildElement("VH_POS")) {
        const auto seat = vordix::xml::parseInt(vh->GetText() ? vh->GetText() : "");
        // SEAT_NONE is accepted here; without a VH_POS element the deal keeps its default
        // forehand.
        if (!seat || *seat < SEAT_NONE || *seat > 2)
            return refuse(L"Die Kartenverteilung nennt keine g\u00fcltige Vorhand.");
        read.vhPos = static_cast<Seat>(*seat);
    }
    read.fillSkatFromRest();
    deal_ = read;
    comment_ = vordix::xml::elementText(element->FirstChildElement("Kommentar"));
    setModified(false);
    return true;
}

void KARTENVERTEILUNG_DOC::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const
{
    vordix::xml::setIntAttribute(element, "DokumentVersion", VERSION);
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        auto* holder = vordix::xml::appendChild(element, HAND_ELEMENTS[seat]);
        vordix::xml::appendStream(*holder, deal_.hands[seat]);
    }
    vordix::xml::setElementText(*vordix::xml::appendChild(element, "VH_POS"), std::to_wstring(deal_.vhPos));
    vordix::xml::setElementText(*vordix::xml::appendChild(element, "Kommentar"), comment_);
}

int KARTENVERTEILUNG_DOC::onLoadFailed()
{
    setModified(true);
    return 1;
}

void KARTENVERTEILUNG_DOC::reset()
{
    // The comment is left as it was.
    setFile(defaultFile_);
    deal_.clear();
}
