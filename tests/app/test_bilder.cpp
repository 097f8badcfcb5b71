// The card-set index and the card-image cache: reading the descriptions,
// switching sets (a broken set keeps the old one), faces loaded on first use
// and reported once when broken, and the table and interface pictures of
// every theme and size.

#include "AppTestFactory.h"
#include "tests/support/ChangeSettings.h"

#include "skat/app/Bilder.h"
#include "skat/app/Kartensets.h"
#include "skat/app/UserPrefs.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/MessageSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr CardId CLUBS_JACK = 14;
constexpr CardId DIAMONDS_ACE = 48;
constexpr CardId HEARTS_SEVEN = 31;

const fs::path kBuilt = fs::path(SKAT_BINARY_DIR) / "skat" / "windows" / "Ressourcen";

// Builds one Kartenset element with a fixed card size of 120 by 180 and the same mask, back and
// thumbnail file names for every set. The card pattern defaults to "*.png". A literal name such as
// "KB.png" gives a set whose pattern has no star, so no face file can be derived from it.
std::string setXml(const std::string& name, const std::string& folder, const std::string& pattern = "*.png")
{
    return "<Kartenset Name=\"" + name + "\" Verzeichnis=\"" + folder
           + "\" Kartenbreite=\"120\" Kartenhoehe=\"180\"><Anzeige Name_DE=\"" + name + "\" Name_EN=\"" + name
           + " (en)\"/><Kartenbilder Dateiname=\"" + pattern
           + "\"/><Farbenbilder Dateiname=\"*.jpg\"/><Wertebilder Dateiname=\"*.jpg\"/><Maske Dateiname=\"Maske.png\"/>"
             "<Rueckseite Dateiname=\"Rueckseite.png\"/><Thumbnail Dateiname=\"Thumbnail.png\"/></Kartenset>";
}

// The name of the file a face was loaded from, taken from its WIN_BITMAP implementor. It is empty
// when the implementor is of another type or absent, because dynamic_cast yields null then.
QString faceName(VORDIX_BITMAP& bitmap)
{
    auto* imp = dynamic_cast<WIN_BITMAP*>(bitmap.implementor());
    return imp ? imp->name() : QString();
}

class BilderTest : public ::testing::Test {
protected:
    // The factory is installed before anything that creates implementors. The recording sink
    // replaces the current one, which is kept for TearDown. Both singletons are destroyed so each
    // test starts from fresh state. The program folder is the parent of kBuilt, so "Ressourcen"
    // resolves to the built pictures and the built index.
    void SetUp() override
    {
        factory = new AppTestFactory;
        VORDIX_IMPLEMENTORFACTORY::installInstance(factory);
        sink = std::make_shared<testsupport::RecordingMessageSink>();
        previousSink = vordix::setMessageSink(sink);
        USER_PREFS::destroyInstance();
        BILDER::destroyInstance();
        installBuiltTexts();
        usePrograms(WIN_FILEPATH::fromFsPath(kBuilt.parent_path()));
    }
    // This undoes SetUp in reverse. The singletons go before the factory that built their
    // implementors, and the program folder and the previous sink are restored.
    void TearDown() override
    {
        BILDER::destroyInstance();
        USER_PREFS::destroyInstance();
        SKAT_TEXT::destroyInstance();
        WIN_FILEPATH::setProgramFolder(L"");
        vordix::setMessageSink(previousSink);
        VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    }
    void usePrograms(const std::wstring& folder) { WIN_FILEPATH::setProgramFolder(folder); }

    // A program folder of its own: the built pictures and sets, and an index
    // the test writes (with extra sets the test may break).
    fs::path ownResources(const std::string& extraSets)
    {
        const fs::path resources = program.path() / "Ressourcen";
        // ownResources may run twice in one test, so every pass starts from an empty folder.
        fs::remove_all(resources); // removes the links, never what they point to
        fs::create_directories(resources / "Kartensets");
        // Linking keeps the built files shared. Only the French and German sets go into the index
        // written below, so in these tests set 0 is French, set 1 is German and the extra sets
        // count from 2.
        fs::create_directory_symlink(kBuilt / "Grafik", resources / "Grafik");
        for (const char* set : {"Franzoesisches_Blatt", "Turnierblatt", "Deutsches_Blatt"})
            fs::create_directory_symlink(kBuilt / "Kartensets" / set, resources / "Kartensets" / set);
        std::ofstream(resources / "Kartensets" / "Kartensets.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Skat_Kartensets>"
            << setXml("Französisches Blatt", "Franzoesisches_Blatt") << setXml("Deutsches Blatt", "Deutsches_Blatt")
            << extraSets << "</Skat_Kartensets>";
        // From here on BILDER reads this test's index instead of the built one.
        usePrograms(WIN_FILEPATH::fromFsPath(program.path()));
        return resources / "Kartensets";
    }
    // A copy of the German set under another folder name.
    fs::path copyOfGermanSet(const fs::path& sets, const std::string& folder)
    {
        // A real copy rather than a link, so the test can delete or overwrite files in it without
        // touching the built set.
        fs::copy(kBuilt / "Kartensets" / "Deutsches_Blatt", sets / folder);
        return sets / folder;
    }

    // Owned through installInstance and freed by deleteInstance in TearDown. The raw pointer only
    // gives the tests access to the stored preferences and the language flag.
    AppTestFactory* factory = nullptr;
    std::shared_ptr<testsupport::RecordingMessageSink> sink;
    std::shared_ptr<vordix::MessageSink> previousSink;
    TempFolder program;
};

TEST(Kartensets, ReadsDescriptionsLeniently)
{
    KARTENSET_DOKUMENT index;
    // The root element's name is not checked, and elements other than Kartenset are skipped.
    ASSERT_EQ(streamFromXml("<Irgendwas><Kartenset Name=\"A\" Kartenbreite=\"120px\" Kartenhoehe=\"abc\" "
                            "Verzeichnis=\"Ordner\"><Kartenbilder Dateiname=\"*.png\"/><Kartenbilder "
                            "Dateiname=\"*.gif\"/><Maske/></Kartenset><Anderes/><Kartenset Name=\"B\"><Anzeige "
                            "Name_DE=\"Bee\" Name_EN=\"Bea\"/></Kartenset></Irgendwas>",
                            index),
              STREAM_READ_OK);
    ASSERT_EQ(index.sets().size(), 2u);
    const KARTENSET_BESCHREIBUNG& a = index.sets()[0];
    EXPECT_EQ(a.name, L"A");
    // "120px" reads as 120 from its leading digits, while "abc" yields 0.
    EXPECT_EQ(a.cardWidth, 120);
    EXPECT_EQ(a.cardHeight, 0);
    EXPECT_EQ(a.folder, L"Ordner");
    EXPECT_EQ(a.cardPattern, L"*.png"); // only the first child counts
    // A Maske element without Dateiname leaves the mask file empty rather than failing the read.
    EXPECT_TRUE(a.maskFile.empty());
    EXPECT_TRUE(a.suitPattern.empty());
    EXPECT_TRUE(a.displayName.empty()); // no "Anzeige"
    EXPECT_EQ(index.sets()[1].displayName, L"Bee");
    // A missing size attribute gives 0.
    EXPECT_EQ(index.sets()[1].cardWidth, 0);

    // Reading into the same index again replaces the sets from the first read instead of adding to
    // them.
    ASSERT_EQ(streamFromXml("<Skat_Kartensets/>", index), STREAM_READ_OK);
    EXPECT_TRUE(index.sets().empty());
}

TEST(Kartensets, PatternsNeedAStarADotAndAShortExtension)
{
    // An extension needs the "*." prefix and one to ten characters. With eleven characters, no dot
    // or no star the result is empty.
    const struct {
        const wchar_t* pattern;
        const wchar_t* extension;
    } cases[] = {{L"*.png", L"png"},      {L"*.jpg", L"jpg"}, {L"*.abcdefghij", L"abcdefghij"},
                 {L"*.abcdefghijk", L""}, {L"*.", L""},       {L"png", L""},
                 {L".png", L""},          {L"", L""}};
    for (const auto& c : cases)
        EXPECT_EQ(skat::patternExtension(c.pattern), c.extension) << c.pattern;
    // faceFile puts the card's own name in place of the star. A pattern without a star yields an
    // empty name.
    EXPECT_EQ(BILDER::faceFile(CLUBS_JACK, L"*.png"), L"KB.png");
    EXPECT_EQ(BILDER::faceFile(DIAMONDS_ACE, L"*.png"), L"CA.png");
    EXPECT_TRUE(BILDER::faceFile(CLUBS_JACK, L"KB.png").empty());
    // Faces are numbered from 0. The id 48 lands on 31, and NO_CARD gives -1 instead of an index.
    EXPECT_EQ(BILDER::faceIndex(11), 0);
    EXPECT_EQ(BILDER::faceIndex(DIAMONDS_ACE), 31);
    EXPECT_EQ(BILDER::faceIndex(NO_CARD), -1);
}

TEST_F(BilderTest, StartsWithTheStoredSetOrTheFrenchOne)
{
    BILDER& images = BILDER::instance();
    images.initialize();
    EXPECT_TRUE(sink->texts.empty());
    // The built index lists three sets. With no stored choice the French set, index 0, is taken,
    // and it loads without any message.
    ASSERT_EQ(images.cardSetCount(), 3);
    EXPECT_EQ(images.currentSet(), 0);
    EXPECT_EQ(images.cardWidth(), 120);
    EXPECT_EQ(images.cardHeight(), 180);
    EXPECT_TRUE(images.back().isLoaded());
    EXPECT_TRUE(images.mask().isLoaded());
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_TRUE(images.suit(suit).isLoaded());
        for (int rank = 0; rank < 8; ++rank)
            EXPECT_TRUE(images.rank(suit, rank).isLoaded());
    }
    EXPECT_TRUE(images.assistant().isLoaded());
    EXPECT_TRUE(images.emptyAssistant().isLoaded());
    EXPECT_TRUE(images.mouse().isLoaded());
    // The exact name finds index 2. "Turnier" finds index 1 through Turnierblatt, and an unknown
    // name falls back to 0.
    EXPECT_EQ(images.findCardSet(L"Deutsches Blatt"), 2);
    EXPECT_EQ(images.findCardSet(L"Turnier"), 1);
    EXPECT_EQ(images.findCardSet(L"Gibt es nicht"), 0);
    EXPECT_EQ(images.cardSetTitle(0), L"Französisches Blatt");
    // Titles outside 0 to 2 are empty rather than an error.
    EXPECT_TRUE(images.cardSetTitle(3).empty());
    EXPECT_TRUE(images.cardSetTitle(-1).empty());
    for (int index = 0; index < 3; ++index) {
        VORDIX_BITMAP thumbnail;
        EXPECT_TRUE(images.loadThumbnail(index, thumbnail)) << index;
        EXPECT_GT(thumbnail.getWidth(), 0);
    }
    VORDIX_BITMAP none;
    // An index past the last set returns false and leaves the bitmap unloaded.
    EXPECT_FALSE(images.loadThumbnail(3, none));
    EXPECT_FALSE(none.isLoaded());

    // A new instance reads the stored choice and the language flag only in initialize, so both are
    // set before it runs.
    BILDER::destroyInstance();
    (*factory->preferences)[PREF_CARD_SET] = L"Deutsches Blatt";
    factory->application.english = true;
    BILDER& again = BILDER::instance();
    again.initialize();
    EXPECT_EQ(again.currentSet(), 2);
    // In English the title is taken from Name_EN.
    EXPECT_EQ(again.cardSetTitle(0), L"French Deck");
}

TEST_F(BilderTest, SwitchingTheSetChangesTheFacesAndStoresTheChoice)
{
    BILDER& images = BILDER::instance();
    images.initialize();
    int reloads = 0;
    // The callback shows how often the card pictures are reloaded.
    images.setOnReloadCardImages([&] { ++reloads; });
    EXPECT_TRUE(faceName(images.cardFace(CLUBS_JACK)).endsWith(QLatin1String("Franzoesisches_Blatt/KB.png")));
    // One reload follows the switch. The faces and the back now come from the German folder, and
    // the preference holds the set's name.
    ASSERT_TRUE(images.selectCardSet(2));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(faceName(images.cardFace(CLUBS_JACK)).endsWith(QLatin1String("Deutsches_Blatt/KB.png")));
    EXPECT_TRUE(faceName(images.back()).endsWith(QLatin1String("Deutsches_Blatt/Rueckseite.png")));
    EXPECT_EQ((*factory->preferences)[PREF_CARD_SET], L"Deutsches Blatt");
    // The current set again: true, nothing reloaded.
    EXPECT_TRUE(images.selectCardSet(2));
    EXPECT_EQ(reloads, 1);
    // Indices out of range are rejected and the current set stays at 2.
    EXPECT_FALSE(images.selectCardSet(3));
    EXPECT_FALSE(images.selectCardSet(-1));
    EXPECT_EQ(images.currentSet(), 2);
    EXPECT_TRUE(sink->texts.empty());
    // No card: face 0, not loaded for it.
    BILDER::destroyInstance();
    // This uses a fresh instance that was never initialized.
    EXPECT_FALSE(BILDER::instance().cardFace(NO_CARD).isLoaded());
}

TEST_F(BilderTest, ABrokenSetIsReportedAndTheOldOneStays)
{
    // These three sets sit at indices 2, 3 and 4 behind French and German. "Falsches Muster" uses
    // the German folder but a pattern without a star.
    const fs::path sets = ownResources(setXml("Kaputt ohne Karte", "OhneKarte") + setXml("Kaputt Farbe", "KaputteFarbe")
                                       + setXml("Falsches Muster", "Deutsches_Blatt", "KB.png"));
    // The copied set lacks one face file.
    fs::remove(copyOfGermanSet(sets, "OhneKarte") / "HD.png");
    // The suit picture exists but holds text, so it cannot be read as an image.
    std::ofstream(copyOfGermanSet(sets, "KaputteFarbe") / "Herz.jpg") << "kein Bild";
    BILDER& images = BILDER::instance();
    images.initialize();
    ASSERT_EQ(images.cardSetCount(), 5);
    ASSERT_EQ(images.currentSet(), 0);
    const QString oldBack = faceName(images.back());
    const struct {
        int index;
        const wchar_t* file;
    } cases[] = {{2, L"HD.png"}, {3, L"Herz.jpg"}, {4, L"Kartensets.xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Clearing the sink lets each case be held to exactly one message.
        sink->clear();
        EXPECT_FALSE(images.selectCardSet(c.index));
        EXPECT_EQ(images.currentSet(), 0);
        EXPECT_EQ(faceName(images.back()), oldBack);
        // The old set's pictures stay loaded after the failed switch.
        EXPECT_TRUE(images.suit(2).isLoaded());
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
        EXPECT_NE(sink->texts[0].find(std::wstring(L"|") + c.file + L"|"), std::wstring::npos) << sink->texts[0];
        // The stored choice still names the old set, as a single entry.
        EXPECT_EQ(factory->preferences->count(PREF_CARD_SET), 1u);
        EXPECT_EQ((*factory->preferences)[PREF_CARD_SET], L"Französisches Blatt");
    }
    // Faces loaded after all three failures still come from the French folder.
    EXPECT_TRUE(faceName(images.cardFace(HEARTS_SEVEN)).contains(QLatin1String("Franzoesisches_Blatt")));
}

TEST_F(BilderTest, AFaceThatCannotBeReadIsReportedOncePerSet)
{
    const fs::path sets = ownResources(setXml("Schlechte Karte", "SchlechteKarte"));
    // KB.png still exists but holds text, so the switch succeeds and only drawing the face fails.
    std::ofstream(copyOfGermanSet(sets, "SchlechteKarte") / "KB.png", std::ios::trunc) << "kein Bild";
    BILDER& images = BILDER::instance();
    images.initialize();
    ASSERT_TRUE(images.selectCardSet(2)); // the file exists, so the switch works
    sink->clear();
    // Three paints stand for repeated drawing. The unreadable face stays unloaded each time while
    // the others load, yet it is reported only once.
    for (int paint = 0; paint < 3; ++paint) {
        EXPECT_FALSE(images.cardFace(CLUBS_JACK).isLoaded());
        EXPECT_TRUE(images.cardFace(HEARTS_SEVEN).isLoaded());
    }
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_NE(sink->texts[0].find(L"|KB.png|"), std::wstring::npos);
    // Another set may report its own broken face again.
    ASSERT_TRUE(images.selectCardSet(1));
    ASSERT_TRUE(images.selectCardSet(2));
    images.cardFace(CLUBS_JACK);
    EXPECT_EQ(sink->texts.size(), 2u);
}

TEST_F(BilderTest, MissingIndexOrStoredSetIsReported)
{
    ownResources("");
    fs::remove(program.path() / "Ressourcen" / "Kartensets" / "Kartensets.xml");
    BILDER& images = BILDER::instance();
    images.initialize();
    // Without an index there are no sets and no current set, and one Information message is given.
    EXPECT_EQ(images.currentSet(), -1);
    EXPECT_EQ(images.cardSetCount(), 0);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Information);
    // With no sets, selecting set 0 fails and no face loads.
    EXPECT_FALSE(images.selectCardSet(0));
    EXPECT_FALSE(images.cardFace(CLUBS_JACK).isLoaded());

    // A stored set that cannot be shown: reported, and play goes on with another.
    BILDER::destroyInstance();
    sink->clear();
    // The index is rebuilt with a set whose folder does not exist. Its name is then stored as the
    // choice.
    const fs::path sets = ownResources(setXml("Leer", "GibtEsNicht"));
    (*factory->preferences)[PREF_CARD_SET] = L"Leer";
    BILDER& again = BILDER::instance();
    again.initialize();
    // The broken stored set gives an Error and then an Information message, and set 0 is used
    // instead.
    ASSERT_EQ(sink->texts.size(), 2u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
    EXPECT_EQ(sink->kinds[1], vordix::MessageKind::Information);
    EXPECT_EQ(again.currentSet(), 0);
    Q_UNUSED(sets);
}

TEST(BilderFiles, TableImagesFollowThemeAndSize)
{
    // clang-format off
    const struct { int index; int theme; bool full; const wchar_t* file; } cases[] = {
        {1, 2, false, L"small_Insel_Tisch_FP_Center.png"}, {1, 4, true, L"Mono_Tisch_FP_Center.png"},
        {6, 2, false, L"Insel_FP_Kartenblatt.png"},        {6, 4, true, L"Insel_FP_Kartenblatt.png"},
        {2, 4, true, L""},  {3, 4, true, L""},  {4, 4, false, L""},  {5, 4, true, L""},
        {2, 1, true, L"Berge_Tisch_Leer.png"},              {5, 3, false, L"small_Kneipe_Augen_Right.png"},
        {1, 5, true, L""},  {1, 0, true, L""},  {0, 1, true, L""},  {19, 1, true, L""},
        {7, 1, false, L"small_Skat.png"},                   {13, 1, false, L"small_Stapel_Right_Top.png"},
        {14, 1, false, L"Liste_Top.de.png"},                {18, 2, false, L"Sticheschatten.png"}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(BILDER::tableImageFile(c.index, c.theme, c.full), c.file) << c.index << " " << c.theme;
    // Interface pictures are numbered 1 to 24, and 0 and 25 give empty names.
    EXPECT_EQ(BILDER::uiImageFile(5), L"Button.png");
    EXPECT_EQ(BILDER::uiImageFile(24), L"FastForward_selected.png");
    EXPECT_TRUE(BILDER::uiImageFile(0).empty());
    EXPECT_TRUE(BILDER::uiImageFile(25).empty());
}

// Nothing the cache names is missing: every table picture of every theme and
// size and every interface picture loads from the built folder.
TEST_F(BilderTest, EveryPictureOfEveryThemeAndSizeLoads)
{
    BILDER& images = BILDER::instance();
    int reloads = 0;
    // Called once for each change of theme or size. The eight combinations below account for the
    // count of 8.
    images.setOnCardSetChanged([&] { ++reloads; });
    for (int theme = 1; theme <= 4; ++theme) {
        for (bool full : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "theme " << theme << " full " << full);
            // The theme is changed through the settings, while the size is set on the cache
            // directly.
            testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
            images.setFullSizeImages(full);
            // Index 0 is skipped. A picture must be loaded exactly when tableImageFile gives it a
            // name.
            for (int index = 1; index < BILDER::TABLE_IMAGES; ++index)
                EXPECT_EQ(images.tableImage(index).isLoaded(), !BILDER::tableImageFile(index, theme, full).empty())
                    << index;
            for (int index = 1; index < BILDER::UI_IMAGES; ++index)
                EXPECT_TRUE(images.uiImage(index).isLoaded()) << index;
            EXPECT_TRUE(images.assistant().isLoaded());
        }
    }
    EXPECT_EQ(reloads, 8);
    // Nothing changed: no reload.
    images.loadAssistantImages();
    EXPECT_EQ(reloads, 8);
    EXPECT_TRUE(images.tableImage(1).isLoaded());
    // tableImageByKind returns the same object as tableImage, mapping kind 0 to 5, kind 2 to 4 and
    // kind 7 to 1.
    EXPECT_EQ(&images.tableImageByKind(0), &images.tableImage(5));
    EXPECT_EQ(&images.tableImageByKind(2), &images.tableImage(4));
    EXPECT_EQ(&images.tableImageByKind(7), &images.tableImage(1));
    EXPECT_FALSE(images.tableImage(0).isLoaded());
    // unloadAll releases the table pictures and the assistant.
    images.unloadAll();
    EXPECT_FALSE(images.tableImage(0).isLoaded());
    EXPECT_FALSE(images.assistant().isLoaded());
}

} // namespace
