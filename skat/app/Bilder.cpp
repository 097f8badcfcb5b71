/*
 * Owns every bitmap the game draws: the faces, suits, rank pictures, mask and back of the chosen
 * card set, the themed table and interface images, and the assistant and mouse pictures.
 * initialize() loads the assistant images, reads the card-set index and selects the preferred set,
 * falling back to another set that passes checkSet. The set images sit behind lock_, because
 * loadFace loads faces lazily while drawing. Table and interface images load on first use and are
 * dropped by loadAssistantImages whenever the theme or size changes, so the next access reloads
 * them.
 */
#include "skat/app/Bilder.h"

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatPaths.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "vordix/Fenster.h"
#include "vordix/MessageSink.h"
#include "vordix/WinFilePath.h"

#include <filesystem>

namespace {

// The pointer lives in a function-local static, so instance() and destroyInstance() share it. It
// stays null until the first instance() call.
BILDER*& singleton()
{
    static BILDER* images = nullptr;
    return images;
}

const SKAT_PATHS& names()
{
    // A single SKAT_PATHS serves the whole file and is built on first use.
    static const SKAT_PATHS paths;
    return paths;
}

// File stems of the faces by face index, of the suit pictures and of the
// rank pictures in their column order.
const wchar_t* const kFaceStems[32] = {L"K7",  L"K8", L"K9", L"KB",  L"KD", L"KK", L"K10", L"KA", L"P7",  L"P8", L"P9",
                                       L"PB",  L"PD", L"PK", L"P10", L"PA", L"H7", L"H8",  L"H9", L"HB",  L"HD", L"HK",
                                       L"H10", L"HA", L"C7", L"C8",  L"C9", L"CB", L"CD",  L"CK", L"C10", L"CA"};
// Same suit order as the blocks of eight in kFaceStems; the rank order is the column order of
// ranks_.
const wchar_t* const kSuitStems[4] = {L"Kreuz", L"Pik", L"Herz", L"Caro"};
const wchar_t* const kRankStems[8] = {L"B", L"A", L"10", L"K", L"D", L"9", L"8", L"7"};

// The critical message about a card-set file, formatted into at most 255
// characters.
std::wstring fileBrokenText(const std::wstring& file)
{
    // Longer texts are cut at 255 characters, which can drop the end of a long file name.
    std::wstring text = skat::formatText(TextKey::Alert_Datei_xxx_nicht_gefunden_oder_fehlerhaft, {file});
    if (text.size() > 255)
        text.resize(255);
    return text;
}

VORDIX_FOLDER graphicsFolder() { return skat::resourceFolder({names().folderGraphics}); }

VORDIX_FOLDER setFolder(const KARTENSET_BESCHREIBUNG& set)
{
    return skat::resourceFolder({names().folderCardSets, set.folder});
}

bool loadInto(VORDIX_BITMAP& bitmap, const VORDIX_FOLDER& folder, const std::wstring& name)
{
    return bitmap.load(VORDIX_FILE(folder, name));
}

} // namespace

BILDER& BILDER::instance()
{
    // Created on the first call and kept until destroyInstance(); every later call returns the
    // same object.
    if (!singleton())
        singleton() = new BILDER;
    return *singleton();
}

void BILDER::destroyInstance()
{
    // Resetting the pointer makes a later instance() build a new object instead of returning the
    // deleted one.
    delete singleton();
    singleton() = nullptr;
}

BILDER::~BILDER() { unloadAll(); }

void BILDER::initialize()
{
    // Assistant images load first, so they are present even when the index below cannot be read
    // and the method returns early.
    loadAssistantImages();
    cardSets_.setFile(skat::resourceFile({names().folderCardSets}, names().fileCardSetIndex));
    // Without a readable index, no set is selected here.
    if (cardSets_.load() != DOCUMENT_OK) {
        cardSets_.clear();
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::text(TextKey::Alert_Datei_Kartensetbeschreibung_existiert_nicht));
        return;
    }
    // findCardSet returns 0 for an unknown name, so a missing or stale preference tries the first
    // set.
    const int wanted = findCardSet(USER_PREFS::instance().cardSetName());
    if (selectCardSet(wanted))
        return;
    // After this notice, every other set is tried in index order. selectCardSet shows its own
    // error for each set that fails checkSet. If none passes, the selection stays unchanged.
    vordix::showMessage(vordix::MessageKind::Information, skat::text(TextKey::Alert_Datei_Kartenset_existiert_nicht));
    // Play on with the first set that can be shown.
    for (int i = 0; i < cardSetCount(); ++i)
        if (i != wanted && selectCardSet(i))
            return;
}

int BILDER::findCardSet(const std::wstring& name) const
{
    // Sets match on their first four characters only. Example: a preference "Deut" or "Deutsch"
    // both match a set named "Deutsches Blatt", and a name shorter than four characters must match
    // whole.
    const std::wstring wanted = name.substr(0, 4);
    for (size_t i = 0; i < cardSets_.sets().size(); ++i)
        if (cardSets_.sets()[i].name.substr(0, 4) == wanted)
            return static_cast<int>(i);
    // No match gives 0, the same value as a match on the first set.
    return 0;
}

std::wstring BILDER::cardSetTitle(int index) const
{
    if (index < 0 || index >= cardSetCount())
        return {};
    return cardSets_.sets()[index].displayName;
}

bool BILDER::loadThumbnail(int index, VORDIX_BITMAP& into) const
{
    if (index < 0 || index >= cardSetCount())
        return false;
    const KARTENSET_BESCHREIBUNG& set = cardSets_.sets()[index];
    // False for an out-of-range index, a set without a thumbnail name, or a thumbnail that cannot
    // be loaded.
    return !set.thumbnailFile.empty() && loadInto(into, setFolder(set), set.thumbnailFile);
}

bool BILDER::selectCardSet(int index)
{
    if (index < 0 || index >= cardSetCount())
        return false;
    // Reselecting the current set reloads nothing and triggers no repaint or callback.
    if (index == currentSet_)
        return true;
    const KARTENSET_BESCHREIBUNG& set = cardSets_.sets()[index];
    std::wstring failedFile;
    // checkSet only reads files and touches none of the loaded images, so it runs before the lock
    // is taken.
    if (!checkSet(set, failedFile)) {
        // The previous set stays as it was.
        vordix::showMessage(vordix::MessageKind::Error, fileBrokenText(failedFile));
        return false;
    }
    {
        // The swap runs under lock_, so loadFace on another thread never mixes two sets. Faces are
        // only unloaded here and come back one at a time through loadFace.
        std::lock_guard lock(lock_);
        unloadSetImages();
        loadSetImages(set);
        currentSet_ = index;
        cardWidth_ = set.cardWidth;
        cardHeight_ = set.cardHeight;
        // Reset so the new set may report one broken face of its own.
        faceFailureReported_ = false;
    }
    // Preferences, repaint and the reload callback run after the lock has been released.
    USER_PREFS::instance().setCardSetName(set.name);
    VORDIX_FENSTER::updateAllWindows();
    if (onReloadCardImages_)
        onReloadCardImages_();
    return true;
}

bool BILDER::checkSet(const KARTENSET_BESCHREIBUNG& set, std::wstring& failedFile) const
{
    // An empty extension from any of the three patterns is blamed on the card-set index file,
    // where the set's description comes from.
    const std::wstring faceExt = skat::patternExtension(set.cardPattern);
    const std::wstring suitExt = skat::patternExtension(set.suitPattern);
    const std::wstring rankExt = skat::patternExtension(set.rankPattern);
    if (faceExt.empty() || suitExt.empty() || rankExt.empty()) {
        failedFile = names().fileCardSetIndex;
        return false;
    }
    const VORDIX_FOLDER folder = setFolder(set);
    // Faces are only checked to exist as regular files; loadFace reads them later, one at a time.
    for (const wchar_t* stem : kFaceStems) {
        const std::wstring name = stem + (L"." + faceExt);
        if (!std::filesystem::is_regular_file(WIN_FILEPATH::toFsPath(folder.path() + name))) {
            failedFile = name;
            return false;
        }
    }
    std::vector<std::wstring> pictures;
    for (const wchar_t* stem : kSuitStems)
        pictures.push_back(stem + (L"." + suitExt));
    for (const wchar_t* stem : kRankStems)
        pictures.push_back(stem + (L"." + rankExt));
    // Suit, rank, mask and back pictures are loaded into a throwaway bitmap, so a file that exists
    // but cannot be read also fails the check.
    pictures.push_back(set.maskFile);
    pictures.push_back(set.backFile);
    for (const std::wstring& name : pictures) {
        VORDIX_BITMAP probe;
        if (name.empty() || !loadInto(probe, folder, name)) {
            failedFile = name;
            return false;
        }
    }
    return true;
}

void BILDER::loadSetImages(const KARTENSET_BESCHREIBUNG& set)
{
    const VORDIX_FOLDER folder = setFolder(set);
    const std::wstring suitExt = L"." + skat::patternExtension(set.suitPattern);
    const std::wstring rankExt = L"." + skat::patternExtension(set.rankPattern);
    // Load results are not checked here; selectCardSet calls this only after checkSet has loaded
    // each of these files.
    for (int s = 0; s < 4; ++s)
        loadInto(suits_[s], folder, kSuitStems[s] + suitExt);
    // Each of the four rows of ranks_ loads its own copy of the same rank file.
    for (int r = 0; r < 8; ++r)
        for (int row = 0; row < 4; ++row)
            loadInto(ranks_[row][r], folder, kRankStems[r] + rankExt);
    loadInto(mask_, folder, set.maskFile);
    loadInto(back_, folder, set.backFile);
}

// Only faces, suits and ranks are unloaded; mask and back are left as they are.
void BILDER::unloadSetImages()
{
    for (auto& face : faces_)
        face.unload();
    for (auto& suit : suits_)
        suit.unload();
    for (auto& row : ranks_)
        for (auto& rank : row)
            rank.unload();
}

int BILDER::faceIndex(CardId card)
{
    if (!isRealCard(card))
        return -1;
    // Example: rankOfCardId 1 with suitOfCardId 1 gives 1 + 8 - 9 = 0, the first stem, and each
    // suit step moves eight stems on. Anything outside 0 to 31 counts as no face.
    const int index = rankOfCardId(card) + 8 * suitOfCardId(card) - 9;
    return index >= 0 && index < 32 ? index : -1;
}

std::wstring BILDER::faceFile(CardId card, const std::wstring& cardPattern)
{
    const int index = faceIndex(card);
    const std::wstring extension = skat::patternExtension(cardPattern);
    if (index < 0 || extension.empty())
        return {};
    return kFaceStems[index] + (L"." + extension);
}

VORDIX_BITMAP& BILDER::cardFace(CardId card)
{
    const int index = faceIndex(card);
    // For a card without a face, slot 0 is returned as it stands, without being loaded.
    if (index < 0)
        return faces_[0];
    loadFace(index);
    return faces_[index];
}

void BILDER::drawCard(CardId card, VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float angle)
{
    const int index = faceIndex(card);
    if (index < 0)
        return;
    loadFace(index);
    faces_[index].drawRotated(area, x, y, width, height, angle);
}

void BILDER::loadFace(int index)
{
    std::wstring failedFile;
    {
        std::lock_guard lock(lock_);
        // A face that is already loaded, or the lack of a selected set, needs no work. The lock
        // covers reading currentSet_ as well as the load.
        if (faces_[index].isLoaded() || currentSet_ < 0)
            return;
        const KARTENSET_BESCHREIBUNG& set = cardSets_.sets()[currentSet_];
        const std::wstring extension = skat::patternExtension(set.cardPattern);
        if (extension.empty()) {
            failedFile = names().fileCardSetIndex;
        } else {
            const std::wstring name = kFaceStems[index] + (L"." + extension);
            if (!loadInto(faces_[index], setFolder(set), name))
                failedFile = name;
        }
        // One message per set: a face that cannot be read would otherwise be
        // reported at every paint.
        if (failedFile.empty() || faceFailureReported_)
            return;
        faceFailureReported_ = true;
    }
    // The message is shown only after the lock is released, so lock_ is not held while it is on
    // screen.
    vordix::showMessage(vordix::MessageKind::Error, fileBrokenText(failedFile));
}

std::wstring BILDER::uiImageFile(int index)
{
    const SKAT_PATHS& n = names();
    // clang-format off
    const std::wstring* const files[UI_IMAGES] = {
        nullptr, &n.imgInfo, &n.imgPrefs, &n.imgEnterFullscreen, &n.imgLeaveFullscreen, &n.imgButton,
        &n.imgButtonDown, &n.imgButtonInactive, &n.imgHelpiconNormal, &n.imgHelpiconSelected, &n.imgUndoNormal,
        &n.imgUndoSelect, &n.imgRedoNormal, &n.imgRedoSelect, &n.imgHelp, &n.imgInfoExtensionLeft,
        &n.imgInfoExtensionMiddle, &n.imgInfoExtensionRight, &n.imgInfoSelected, &n.imgPrefsSelected,
        &n.imgHelpSelected, &n.imgTutor, &n.imgTutorSelected, &n.imgFastForward, &n.imgFastForwardSelected};
    // clang-format on
    if (index < 1 || index >= UI_IMAGES)
        return {};
    // Index 0 is rejected above, so the null entry in slot 0 is never dereferenced.
    return *files[index];
}

std::wstring BILDER::tableImageFile(int index, int theme, bool fullSize)
{
    const SKAT_PATHS& n = names();
    // Indexes 1 to 6 depend on a theme from 1 to 4. The theme is not checked for the other
    // indexes, which never use t.
    const bool themed = index >= 1 && index <= 6;
    if (themed && (theme < 1 || theme > 4))
        return {};
    const int t = theme - 1;
    std::wstring file;
    bool small = true;
    switch (index) {
    case 1:
        file = *std::array{&n.imgBergeTischFPCenter, &n.imgInselTischFPCenter, &n.imgKneipeTischFPCenter,
                           &n.imgMonoTischFPCenter}[t];
        break;
    case 2:
        // Theme 4 has no picture for indexes 2 to 5 and gets an empty name.
        if (theme == 4)
            return {};
        file = *std::array{&n.imgBergeTischLeer, &n.imgInselTischLeer, &n.imgKneipeTischLeer}[t];
        break;
    case 3:
        if (theme == 4)
            return {};
        file = *std::array{&n.imgBergeTischVG, &n.imgInselTischVG, &n.imgKneipeTischVG}[t];
        break;
    case 4:
        if (theme == 4)
            return {};
        file = *std::array{&n.imgBergeAugenLeft, &n.imgInselAugenLeft, &n.imgKneipeAugenLeft}[t];
        break;
    case 5:
        if (theme == 4)
            return {};
        file = *std::array{&n.imgBergeAugenRight, &n.imgInselAugenRight, &n.imgKneipeAugenRight}[t];
        break;
    case 6: // the plain theme takes the island's deal-editor background
        file = *std::array{&n.imgBergeFPKartenblatt, &n.imgInselFPKartenblatt, &n.imgKneipeFPKartenblatt,
                           &n.imgInselFPKartenblatt}[t];
        small = false;
        break;
    case 7: file = n.imgSkat; break;
    case 8: file = n.imgStapelLeftSegment; break;
    case 9: file = n.imgStapelMiddleSegment; break;
    case 10: file = n.imgStapelRightSegment; break;
    case 11: file = n.imgStapelLeftTop; break;
    case 12: file = n.imgStapelMiddleTop; break;
    case 13: file = n.imgStapelRightTop; break;
    case 14:
        file = n.imgListeTopDe;
        small = false;
        break; // the German sheet in both languages
    case 15:
        file = n.imgListeSegment;
        small = false;
        break;
    case 16:
        file = n.imgListeBottomDe;
        small = false;
        break;
    case 17:
        file = n.imgKartenschatten;
        small = false;
        break;
    case 18:
        file = n.imgSticheschatten;
        small = false;
        break;
    default: return {};
    }
    // Indexes 1 to 5 and 7 to 13 have small variants; 6 and 14 to 18 always use the full file.
    // Example: index 7 without fullSize gives "small_" followed by imgSkat.
    return small && !fullSize ? L"small_" + file : file;
}

VORDIX_BITMAP& BILDER::uiImage(int index)
{
    // uiImage never loads slot 0, so an out-of-range index gets an unloaded bitmap.
    if (index < 1 || index >= UI_IMAGES)
        return uiImages_[0];
    VORDIX_BITMAP& image = uiImages_[index];
    if (!image.isLoaded())
        loadInto(image, graphicsFolder(), uiImageFile(index));
    return image;
}

VORDIX_BITMAP& BILDER::tableImage(int index)
{
    if (index < 0 || index >= TABLE_IMAGES)
        return tableImages_[0];
    VORDIX_BITMAP& image = tableImages_[index];
    if (image.isLoaded())
        return image;
    // The theme and size in effect at the first load stay cached until loadAssistantImages drops
    // the image. Index 0 has no file and stays unloaded.
    const std::wstring file = tableImageFile(index, USER_PREFS::instance().settings().tableTheme, fullSize_);
    if (!file.empty())
        loadInto(image, graphicsFolder(), file);
    return image;
}

// Kind 0 maps to image 5, kind 2 to image 4, and any other kind to image 1.
VORDIX_BITMAP& BILDER::tableImageByKind(int kind) { return tableImage(kind == 0 ? 5 : kind == 2 ? 4 : 1); }

void BILDER::setFullSizeImages(bool fullSize)
{
    fullSize_ = fullSize;
    // Colours are applied first. loadAssistantImages then drops the cached images only if the size
    // or theme differs from its last load.
    USER_PREFS::instance().applyThemeColours();
    loadAssistantImages();
}

void BILDER::loadAssistantImages()
{
    const int theme = USER_PREFS::instance().settings().tableTheme;
    // Nothing is done when the last load used the same theme and size; the first call always
    // loads.
    if (assistantLoaded_ && theme == assistantTheme_ && fullSize_ == assistantFullSize_)
        return;
    assistantLoaded_ = true;
    assistantTheme_ = theme;
    assistantFullSize_ = fullSize_;
    // Cached table and interface images are dropped, not reloaded: tableImage and uiImage load
    // them again on next use with the new theme and size.
    for (auto& image : tableImages_)
        image.unload();
    for (auto& image : uiImages_)
        image.unload();
    mouse_.unload();
    assistant_.unload();
    emptyAssistant_.unload();
    const VORDIX_FOLDER folder = graphicsFolder();
    loadInto(assistant_, folder, names().imgWizzard);
    loadInto(emptyAssistant_, folder, names().imgWizzardLeer);
    loadInto(mouse_, folder, names().imgMaus);
    if (onCardSetChanged_)
        onCardSetChanged_();
}

void BILDER::unloadAll()
{
    mouse_.unload();
    assistant_.unload();
    emptyAssistant_.unload();
    for (auto& image : tableImages_)
        image.unload();
    for (auto& image : uiImages_)
        image.unload();
    // Only the card-set images need lock_; the other images are unloaded before it is taken.
    std::lock_guard lock(lock_);
    unloadSetImages();
}
