/*
 * Implements the process-wide SKAT_TEXT: a lazily built singleton that reads the text file once,
 * in a language fixed at construction. It adds lookups that turn ranks, game types, rating indices
 * and card words into table texts. At each call it picks French or German card words by the card
 * set stored in USER_PREFS. The free functions in namespace skat go through instance(), and
 * TableEngineTexts lets the engine fetch rank and game-type words the same way. The language must
 * be fixed before reading, because loading consults readsEnglish.
 */
#include "skat/app/SkatText.h"

#include "skat/app/SkatFolders.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EngineTexts.h"
#include "skat/engine/Karte.h"
#include "vordix/Application.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/MessageBox.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// The holder is a function-local static created on first call, so instance, destroyInstance and
// installInstance share one pointer whatever the order of static initialisation.
std::unique_ptr<SKAT_TEXT>& singleton()
{
    static std::unique_ptr<SKAT_TEXT> text;
    return text;
}

constexpr const wchar_t* NOT_READABLE =
    L"Please install SKAT on a local disk. Bitte installieren Sie SKAT auf Ihre lokale Festplatte.";

} // namespace

SKAT_TEXT& SKAT_TEXT::instance()
{
    if (!singleton())
        singleton() = std::make_unique<SKAT_TEXT>();
    return *singleton();
}

// After the reset, the next instance() call builds and reads a fresh object from the resource
// file; references obtained earlier no longer refer to a live object.
void SKAT_TEXT::destroyInstance() { singleton().reset(); }

// The previous object is destroyed as the new one takes its place.
void SKAT_TEXT::installInstance(std::unique_ptr<SKAT_TEXT> text) { singleton() = std::move(text); }

// Delegates with an unset language, so the platform application's language at this moment becomes
// the language of the texts.
SKAT_TEXT::SKAT_TEXT() : SKAT_TEXT(skat::resourceFile({}, L"Skat_Text.xml"), std::nullopt) { }

SKAT_TEXT::SKAT_TEXT(const VORDIX_FILE& source, std::optional<bool> language)
{
    // The texts keep the language they are read in: a language chosen later
    // is for the next start.
    keepLanguage(language);
    // keepLanguage has to run first, because reading asks readsEnglish; once it has run, the
    // language stays pinned for this object's lifetime.
    loadResult_ = loadText(source);
    // The message is written in both languages because the table that would hold a translated one
    // could not be read.
    if (loadResult_ != DOCUMENT_OK)
        vordix::showMessageBox(vordix::MESSAGEBOX_CRITICAL, NOT_READABLE);
}

SKAT_TEXT::~SKAT_TEXT() = default;

bool SKAT_TEXT::germanCardFamily() const
{
    // Compares the stored card-set name with the table's German set text; it is read from the
    // preferences on every call, so a card-set change affects all helpers below at once.
    return USER_PREFS::instance().cardSetName() == text(TextKey::Kartenset_Deutsch);
}

std::wstring SKAT_TEXT::cardName(CardId card) const
{
    const KARTE* shared = cardById(card);
    const Suit suit = shared ? shared->suit() : SUIT_NONE;
    const Rank rank = shared ? shared->rank() : 0;
    // A card that cardById does not find uses SUIT_NONE and rank 0, and rank 0 gives the empty
    // rank word.
    return gameTypeName(suitGame(suit)) + L" " + rankName(rank);
}

const std::wstring& SKAT_TEXT::rankName(Rank rank) const
{
    // Ranks 1..8 run 7, 8, 9, jack, queen, king, 10, ace; only jack, queen and ace switch words
    // with the German family. The returned references point into the table or at empty_, so they
    // live as long as this object.
    switch (rank) {
    case 1: return text(TextKey::Kartenwert_7);
    case 2: return text(TextKey::Kartenwert_8);
    case 3: return text(TextKey::Kartenwert_9);
    case 4: return text(germanCardFamily() ? TextKey::Kartenwert_B_deutsch : TextKey::Kartenwert_B);
    case 5: return text(germanCardFamily() ? TextKey::Kartenwert_D_deutsch : TextKey::Kartenwert_D);
    case 6: return text(TextKey::Kartenwert_K);
    case 7: return text(TextKey::Kartenwert_10);
    case 8: return text(germanCardFamily() ? TextKey::Kartenwert_A_deutsch : TextKey::Kartenwert_A);
    default: return empty_;
    }
}

const std::wstring& SKAT_TEXT::jackWord() const
{
    // With the German family this is the German jack word; with the French family it is the plural
    // Buben word.
    return text(germanCardFamily() ? TextKey::Kartenwert_B_deutsch : TextKey::Kartenwert_Buben_deutsch);
}

const std::wstring& SKAT_TEXT::gameTypeName(GameType type) const
{
    static constexpr TextKey french[4] = {TextKey::Farbe_Kreuz, TextKey::Farbe_Pik, TextKey::Farbe_Herz,
                                          TextKey::Farbe_Karo};
    static constexpr TextKey german[4] = {TextKey::Farbe_Kreuz_deutsch, TextKey::Farbe_Pik_deutsch,
                                          TextKey::Farbe_Herz_deutsch, TextKey::Farbe_Karo_deutsch};
    static constexpr TextKey others[4] = {TextKey::Spieltyp_Grand, TextKey::Spieltyp_Grand_ouvert,
                                          TextKey::Spieltyp_Null, TextKey::Spieltyp_Ramsch};
    // Types 1..4 are suits indexed by type - 1, so type 3 gives the Herz or Rot word; types 5..8
    // index others by type - 5, so type 6 gives Grand ouvert.
    if (type >= 1 && type <= 4)
        return text((germanCardFamily() ? german : french)[type - 1]);
    if (type >= 5 && type <= 8)
        return text(others[type - 5]);
    return empty_;
}

namespace {
// Letters of a word, whatever the C library's locale: ASCII letters and
// every letter from U+00C0 on (umlauts, ß).
bool isLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c >= 0xC0; }
} // namespace

std::wstring SKAT_TEXT::inCardFamily(const std::wstring& text) const
{
    // With the French family the text comes back unchanged, without any scan.
    if (!germanCardFamily())
        return text;
    static constexpr std::pair<TextKey, TextKey> words[] = {
        {TextKey::Farbe_Kreuz, TextKey::Farbe_Kreuz_deutsch},
        {TextKey::Farbe_Pik, TextKey::Farbe_Pik_deutsch},
        {TextKey::Farbe_Herz, TextKey::Farbe_Herz_deutsch},
        {TextKey::Farbe_Karo, TextKey::Farbe_Karo_deutsch},
        {TextKey::Kartenwert_B, TextKey::Kartenwert_B_deutsch},
        {TextKey::Kartenwert_D, TextKey::Kartenwert_D_deutsch},
        {TextKey::Kartenwert_A, TextKey::Kartenwert_A_deutsch},
        {TextKey::Kartenwert_Buben_deutsch, TextKey::Kartenwert_B_deutsch},
    };
    std::wstring result;
    std::size_t at = 0;
    // Non-letters are copied one by one; each maximal run of letters is looked up as a whole word,
    // so "Kreuz-Bube" splits into "Kreuz", "-" and "Bube", and a card word inside a longer word
    // stays as it is.
    while (at < text.size()) {
        if (!isLetter(text[at])) {
            result += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && isLetter(text[end]))
            ++end;
        const std::wstring_view word(text.data() + at, end - at);
        // Each word is compared with the table's current French texts in the order of words; the
        // first matching pair supplies the German text, and a word without a match is copied as it
        // stands.
        const auto match = std::find_if(std::begin(words), std::end(words),
                                        [&](const auto& pair) { return this->text(pair.first) == word; });
        result += match == std::end(words) ? std::wstring(word) : this->text(match->second);
        at = end;
    }
    return result;
}

const std::wstring& SKAT_TEXT::handRatingText(int index) const
{
    static constexpr TextKey ratings[8] = {TextKey::Bewertung_Risikoreich,
                                           TextKey::Bewertung_Kann_man_gewinnen,
                                           TextKey::Bewertung_Solide,
                                           TextKey::Bewertung_Klasse,
                                           TextKey::Bewertung_Hand,
                                           TextKey::Bewertung_Sicher,
                                           TextKey::Bewertung_Schwarz_moeglich,
                                           TextKey::Bewertung_Offen};
    // Valid indices are 0..7; for example, index 2 gives the Solide text.
    return index >= 0 && index < 8 ? text(ratings[index]) : empty_;
}

const std::wstring& SKAT_TEXT::weakHandRatingText(int index) const
{
    static constexpr TextKey ratings[5] = {TextKey::Bewertung_Skat_finden, TextKey::Bewertung_Schade,
                                           TextKey::Bewertung_Mager, TextKey::Bewertung_Traurig,
                                           TextKey::Bewertung_Nicht_reizen};
    // Index 3 gives ratings[2], the Mager text; an index of 0, 6 or below zero falls back to the
    // Risikofreudige text.
    return index >= 1 && index <= 5 ? text(ratings[index - 1]) : text(TextKey::Bewertung_Risikofreudige);
}

namespace skat {

const std::wstring& text(TextKey key) { return SKAT_TEXT::instance().text(key); }

std::wstring formatText(TextKey key, std::initializer_list<TextArg> args)
{
    // The table text is passed as a view; it stays valid while formatting, because it lives in the
    // process-wide object.
    return formatText(std::wstring_view(text(key)), args);
}

bool textsAreEnglish() { return SKAT_TEXT::instance().readsEnglish(); }

std::wstring saveCauseText(int error)
{
    // Known causes map to fixed texts; Other leaves the switch and falls through to the generic
    // text carrying the C library's message for error, converted from UTF-8.
    switch (vordix::saveCauseOf(error)) {
    case vordix::SaveCause::DiskFull: return text(TextKey::Grund_Datentraeger_voll);
    case vordix::SaveCause::ReadOnlyDisk: return text(TextKey::Grund_Datentraeger_schreibgeschuetzt);
    case vordix::SaveCause::NoWriteRight: return text(TextKey::Grund_Ordner_nicht_beschreibbar);
    case vordix::SaveCause::NoFolder: return text(TextKey::Grund_Ordner_fehlt);
    case vordix::SaveCause::Other: break;
    }
    return formatText(TextKey::Grund_Systemmeldung, {vordix::fromUtf8(std::strerror(error))});
}

bool chooseLanguage(bool english)
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    auto* application = factory ? factory->getApplication() : nullptr;
    if (!application)
        return false;
    // Only the stored language changes; this run's texts keep the language fixed when the object
    // was built.
    application->setLanguage(english);
    return true;
}

namespace {

class TableEngineTexts : public ENGINE_TEXTS {
public:
    // Both results are returned by value; each call goes through instance(), so an object
    // installed later with installInstance is used as well.
    std::wstring rankWord(Rank rank) const override { return SKAT_TEXT::instance().rankName(rank); }
    std::wstring gameTypeName(GameType type) const override { return SKAT_TEXT::instance().gameTypeName(type); }
};

} // namespace

void installEngineTextsFromTable() { installEngineTexts(std::make_shared<TableEngineTexts>()); }

} // namespace skat
