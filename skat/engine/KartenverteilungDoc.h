#pragma once
// A deal with a comment as a document file (*.krt, root "Kartenverteilung",
// "DokumentVersion" 1). The skat is not stored: the two cards no hand holds
// are taken as the skat on reading.

#include "skat/engine/Kartenverteilung.h"
#include "vordix/Dokument.h"

#include <string>
#include <utility>

class KARTENVERTEILUNG_DOC : public VORDIX_DOKUMENT {
public:
    static constexpr int VERSION = 1;

    KARTENVERTEILUNG_DOC();
    ~KARTENVERTEILUNG_DOC() override;

    // Refuses (false, deal unchanged) another root, an unknown version and a
    // forehand seat outside -1..2; readError() then says why.
    bool read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument& document) override;
    const char* elementName() const override { return "Kartenverteilung"; }
    void write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument& document) const override;
    // Marks the document modified; the deal keeps its content.
    int onLoadFailed() override;

    // Points the document at its default file and clears the deal.
    void reset();

    // Why the last read failed (empty after a good read).
    const std::wstring& readError() const { return readError_; }

    const KARTENVERTEILUNG& deal() const { return deal_; }
    void setDeal(const KARTENVERTEILUNG& deal) { deal_ = deal; }
    const std::wstring& comment() const { return comment_; }
    void setComment(std::wstring comment) { comment_ = std::move(comment); }
    // The file that reset() returns to; set by the application shell.
    void setDefaultFile(const VORDIX_FILE& file) { defaultFile_ = file; }

private:
    KARTENVERTEILUNG deal_;
    std::wstring comment_;
    VORDIX_FILE defaultFile_;
    std::wstring readError_;
};
