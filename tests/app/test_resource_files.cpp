// The data folder "Ressourcen" beside the program, as the build makes it:
// every interface picture (with its "small_" copy where the table images
// take one), the three card sets with their index, and every sound.

#include "skat/app/SkatPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

// Checks the Ressourcen folder the build puts beside the program: the pictures under Grafik, the
// card-set index and each set's files under Kartensets, the mp3 files under Sounds, and each file
// SKAT_PATHS names. For pictures it checks format, count and pixel size. kResources roots every
// path. grafik and readPicture build and open picture paths, checking the detected format as they
// read. readIndex parses Kartensets.xml into CardSet records that two tests share. Every check
// reads the built folder, so the build must have run first.
const QString kResources = QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Ressourcen");

// Pictures are looked up in the Grafik subfolder by bare file name.
QString grafik(const QString& name) { return kResources + QStringLiteral("/Grafik/") + name; }

// Reads a picture, checking its format; a null image when it is missing.
QImage readPicture(const QString& path, const QByteArray& format)
{
    QImageReader reader(path);
    // QImageReader reports an empty format when it cannot identify the file, so a missing file
    // fails this check and also returns a null image.
    EXPECT_EQ(reader.format(), format) << path.toStdString();
    return reader.read();
}

// The score sheet pictures come with German and English tops and bottoms for three players and
// German only for four. The segments have no language suffix.
const char* const kScoreSheets[] = {"Liste_Top.de.png",      "Liste_Top.en.png",       "Liste_Segment.png",
                                    "Liste_Bottom.de.png",   "Liste_Bottom.en.png",    "Liste_4er_Top.de.png",
                                    "Liste_4er_Segment.png", "Liste_4er_Bottom.de.png"};

// clang-format off
const char* const kOtherPictures[] = {
    "Wizzard.png", "Maus.png", "Face0.png", "Face1.png", "Face2.png", "Wizzard_Leer.png", "Info.png",
    "Info_selected.png", "Info_extension_left.png", "Info_extension_middle.png", "Info_extension_right.png",
    "Prefs.png", "Prefs_selected.png", "Help.png", "Help_selected.png", "Tutor.png", "Tutor_selected.png",
    "FastForward.png", "FastForward_selected.png", "Stapel_Left_Top.png", "Stapel_Middle_Top.png",
    "Stapel_Right_Top.png", "Stapel_Left_Segment.png", "Stapel_Middle_Segment.png", "Stapel_Right_Segment.png",
    "Skat.png", "Balloon_Large_Right.png", "Balloon_Large_Left.png", "Balloon_Left.png", "Balloon_Middle.png",
    "Balloon_Right.png", "Undo_Normal.png", "Undo_Select.png", "Redo_Normal.png", "Redo_Select.png",
    "Helpicon_Normal.png", "Helpicon_Selected.png", "Kartenschatten.png", "Sticheschatten.png",
    "Enter_Fullscreen.png", "Leave_Fullscreen.png", "Button.png", "Button_down.png", "Button_inactive.png",
    "Icon_Kreuz.png", "Icon_Pik.png", "Icon_Herz.png", "Icon_Karo.png", "Icon_Grand.png", "Icon_Null.png",
    "Icon_Ramsch.png"};
// clang-format on

std::vector<QString> themePictures()
{
    // Six parts for each of three themes give 18 names, and the Mono background makes 19.
    std::vector<QString> names;
    for (const char* theme : {"Berge", "Insel", "Kneipe"})
        for (const char* part :
             {"_Tisch_Leer", "_Tisch_FP_Center", "_Tisch_VG", "_Augen_Left", "_Augen_Right", "_FP_Kartenblatt"})
            names.push_back(QLatin1String(theme) + QLatin1String(part) + QStringLiteral(".png"));
    names.push_back(QStringLiteral("Mono_Tisch_FP_Center.png"));
    return names;
}

TEST(ResourceFiles, EverySeventyEightInterfacePictureIsAPng)
{
    std::vector<QString> names = themePictures();
    for (const char* name : kScoreSheets)
        names.push_back(QLatin1String(name));
    for (const char* name : kOtherPictures)
        names.push_back(QLatin1String(name));
    // The count guards the lists themselves: 19 theme pictures, 8 score sheets and 51 others. A
    // name dropped from a list fails here instead of quietly escaping the format check.
    EXPECT_EQ(names.size(), 78u);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // A null image means the file is missing or could not be decoded.
        EXPECT_FALSE(readPicture(grafik(name), "png").isNull());
    }
}

// The table images that the small layout loads with the "small_" prefix.
TEST(ResourceFiles, SmallLayoutCopiesExistAndAreSmaller)
{
    // The small copies cover five of the six theme parts (not _FP_Kartenblatt), the Mono
    // background, and the Skat and stack pictures: 23 names in all.
    std::vector<QString> names;
    for (const char* theme : {"Berge", "Insel", "Kneipe"})
        for (const char* part : {"_Tisch_FP_Center", "_Tisch_Leer", "_Tisch_VG", "_Augen_Left", "_Augen_Right"})
            names.push_back(QLatin1String(theme) + QLatin1String(part) + QStringLiteral(".png"));
    names.push_back(QStringLiteral("Mono_Tisch_FP_Center.png"));
    for (const char* name :
         {"Skat.png", "Stapel_Left_Segment.png", "Stapel_Middle_Segment.png", "Stapel_Right_Segment.png",
          "Stapel_Left_Top.png", "Stapel_Middle_Top.png", "Stapel_Right_Top.png"})
        names.push_back(QLatin1String(name));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage full = readPicture(grafik(name), "png");
        const QImage small = readPicture(grafik(QStringLiteral("small_") + name), "png");
        ASSERT_FALSE(full.isNull());
        ASSERT_FALSE(small.isNull());
        // The width must shrink strictly, while the height may stay equal.
        EXPECT_LT(small.width(), full.width());
        EXPECT_LE(small.height(), full.height());
    }
    // The small backgrounds fill the small layout exactly.
    const QImage background = QImage(grafik(QStringLiteral("small_Insel_Tisch_FP_Center.png")));
    EXPECT_EQ(background.size(), QSize(480, 320));
}

// Sizes that the window layouts draw the pictures at.
TEST(ResourceFiles, PicturesHaveTheSizesTheLayoutsUse)
{
    // clang-format off
    const struct { const char* name; int w; int h; } sizes[] = {
        {"Liste_Top.de.png", 480, 72}, {"Liste_Top.en.png", 480, 72}, {"Liste_Segment.png", 480, 45},
        {"Liste_Bottom.de.png", 480, 103}, {"Liste_4er_Top.de.png", 480, 72}, {"Liste_4er_Segment.png", 480, 60},
        {"Liste_4er_Bottom.de.png", 480, 103}, {"Info_extension_left.png", 11, 27},
        {"Info_extension_middle.png", 8, 27}, {"Info_extension_right.png", 11, 27},
        {"Berge_FP_Kartenblatt.png", 640, 362}, {"Insel_FP_Kartenblatt.png", 640, 362},
        {"Kneipe_FP_Kartenblatt.png", 640, 362}, {"Berge_Tisch_FP_Center.png", 1440, 1024},
        {"Mono_Tisch_FP_Center.png", 1440, 1024}, {"Helpicon_Normal.png", 28, 28},
        {"Enter_Fullscreen.png", 27, 27}, {"Leave_Fullscreen.png", 27, 27}, {"Icon_Grand.png", 28, 14},
        {"Kartenschatten.png", 144, 216}, {"Icon_Eichel.png", 28, 14}, {"Icon_Gruen.png", 28, 14},
        {"Icon_Rot.png", 28, 14}, {"Icon_Schellen.png", 28, 14}};
    // clang-format on
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        // A missing file gives a null image of size 0 by 0, so the size check also fails for it.
        const QImage image(grafik(QLatin1String(s.name)));
        EXPECT_EQ(image.size(), QSize(s.w, s.h));
    }
}

// Holds one Kartenset element of the index, with its mask, back and thumbnail file names taken
// from child elements. toInt yields 0 when a size attribute is missing or not a number.
struct CardSet {
    QString name;
    QString english;
    QString folder;
    QString mask, back, thumbnail;
    int width = 0, height = 0;
};

// Streams the XML by start elements. A Kartenset element opens a new CardSet, and the start
// elements after it fill that set until the next Kartenset. Elements before the first set are
// ignored. A file that cannot be opened sets error to "no index" and returns no sets. A parse
// error is reported along with the sets read before it.
std::vector<CardSet> readIndex(QString* error)
{
    std::vector<CardSet> sets;
    QFile file(kResources + QStringLiteral("/Kartensets/Kartensets.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no index");
        return sets;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("Kartenset")) {
            CardSet set;
            set.name = a.value(QLatin1String("Name")).toString();
            set.folder = a.value(QLatin1String("Verzeichnis")).toString();
            set.width = a.value(QLatin1String("Kartenbreite")).toInt();
            set.height = a.value(QLatin1String("Kartenhoehe")).toInt();
            sets.push_back(set);
        } else if (!sets.empty()) {
            // Dateiname is read for every child element and stays empty for elements that have
            // none.
            const QString file = a.value(QLatin1String("Dateiname")).toString();
            if (xml.name() == QLatin1String("Anzeige"))
                sets.back().english = a.value(QLatin1String("Name_EN")).toString();
            if (xml.name() == QLatin1String("Maske"))
                sets.back().mask = file;
            if (xml.name() == QLatin1String("Rueckseite"))
                sets.back().back = file;
            if (xml.name() == QLatin1String("Thumbnail"))
                sets.back().thumbnail = file;
            // The picture groups are checked here as wildcard patterns: png for the faces, jpg for
            // suits and ranks. These checks count against whichever test called readIndex.
            if (xml.name() == QLatin1String("Kartenbilder")) {
                EXPECT_EQ(file, QStringLiteral("*.png"));
            }
            if (xml.name() == QLatin1String("Farbenbilder") || xml.name() == QLatin1String("Wertebilder")) {
                EXPECT_EQ(file, QStringLiteral("*.jpg"));
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return sets;
}

TEST(ResourceFiles, CardSetIndexDescribesTheThreeSets)
{
    QString error;
    const std::vector<CardSet> sets = readIndex(&error);
    // The error is checked first, so a broken index is reported with its message rather than only
    // as a wrong count.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(sets.size(), 3u);
    const struct {
        const char* name;
        const char* english;
        const char* folder;
    } expected[] = {{"Französisches Blatt", "French Deck", "Franzoesisches_Blatt"},
                    {"Turnierblatt", "Tournament Deck", "Turnierblatt"},
                    {"Deutsches Blatt", "German Deck", "Deutsches_Blatt"}};
    // The sets must appear in the index in this order, and every card is 120 by 180.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sets[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(sets[i].english, QString::fromUtf8(expected[i].english));
        EXPECT_EQ(sets[i].folder, QString::fromUtf8(expected[i].folder));
        EXPECT_EQ(sets[i].width, 120);
        EXPECT_EQ(sets[i].height, 180);
    }
}

TEST(ResourceFiles, EveryCardSetHasFacesSuitsRanksMaskBackAndThumbnail)
{
    QString error;
    const std::vector<CardSet> sets = readIndex(&error);
    ASSERT_EQ(sets.size(), 3u);
    // Face files are a suit letter followed by a rank, for example K7.png or C10.png: 32 faces per
    // set.
    const char* const suits[] = {"K", "P", "H", "C"};
    const char* const ranks[] = {"7", "8", "9", "B", "D", "K", "10", "A"};
    for (const CardSet& set : sets) {
        SCOPED_TRACE(set.folder.toStdString());
        const QString folder = kResources + QStringLiteral("/Kartensets/") + set.folder + QLatin1Char('/');
        for (const char* suit : suits)
            for (const char* rank : ranks) {
                const QString name = QLatin1String(suit) + QLatin1String(rank) + QStringLiteral(".png");
                SCOPED_TRACE(name.toStdString());
                const QImage face = readPicture(folder + name, "png");
                EXPECT_EQ(face.size(), QSize(120, 180));
            }
        // Suit and rank pictures must be detected as jpeg by their content, not merely carry the
        // extension.
        for (const char* suit : {"Kreuz", "Pik", "Herz", "Caro"})
            EXPECT_FALSE(readPicture(folder + QLatin1String(suit) + QStringLiteral(".jpg"), "jpeg").isNull()) << suit;
        for (const char* rank : {"B", "A", "10", "K", "D", "9", "8", "7"})
            EXPECT_FALSE(readPicture(folder + QLatin1String(rank) + QStringLiteral(".jpg"), "jpeg").isNull()) << rank;
        // The mask and the back must match the face size.
        EXPECT_EQ(QImage(folder + set.mask).size(), QSize(120, 180));
        EXPECT_EQ(QImage(folder + set.back).size(), QSize(120, 180));
        EXPECT_FALSE(QImage(folder + set.thumbnail).isNull());
        // A sample of stack pictures, one of them a small_ copy, must exist in each set's folder
        // too.
        for (const char* stack : {"Stapel_Left_Top.png", "Stapel_Middle_Segment.png", "small_Stapel_Right_Top.png"})
            EXPECT_FALSE(QImage(folder + QLatin1String(stack)).isNull()) << stack;
    }
}

// Every sound name, and the folders they are played from.
TEST(ResourceFiles, EverySoundIsAnMp3InItsFolder)
{
    // 37 bid values, kept as strings because they are file names.
    const char* const bids[] = {"100", "108", "110", "117", "120", "18", "20", "22", "23", "24", "27", "30", "33",
                                "35",  "36",  "40",  "44",  "45",  "46", "48", "50", "54", "55", "59", "60", "63",
                                "66",  "70",  "72",  "77",  "80",  "81", "84", "88", "90", "96", "99"};
    // clang-format off
    const char* const phrases[] = {
        "aberimmer", "badengegangen", "dasziehtblasen", "deinspiel", "derofenistaus", "dersackistzu", "doerfer",
        "drei", "eichel", "eichelhand", "eicheloffen", "eichelschneider", "eichelschwarz", "fetterstich", "grand",
        "grandhand", "grandouvert", "grandschneider", "grandschwarz", "gruen", "gruenhand", "gruenoffen",
        "gruenschneider", "gruenschwarz", "herz", "herzhand", "herzouvert", "herzschneider", "herzschwarz",
        "ichbinweg", "immer", "istdasalles", "ja", "karo", "karohand", "karoouvert", "karoschneider",
        "karoschwarz", "klar", "klardoch", "kleingross", "kontra", "kreuz", "kreuzhand", "kreuzjeder",
        "kreuzouvert", "kreuzschneider", "kreuzschwarz", "logo", "lokus", "mehr", "nichtmitmir", "null",
        "nullhand", "nullhandouvert", "nullouvert", "passe", "pik", "pikhand", "pikouvert", "pikschneider",
        "pikschwarz", "rot", "rothand", "rotoffen", "rotschneider", "rotschwarz", "sattebeute", "schellen",
        "schellenhand", "schellenoffen", "schellenschneider", "schellenschwarz", "schneidersindauchleute",
        "schwarzwiediefuesse", "schwarzwiedienacht", "staatsanwalt", "tschuess", "vatermutter", "vier", "weg",
        "zahlenschafftfrieden", "zielschneider", "zwo"};
    // clang-format on
    const char* const demo[] = {"bierumgeschuettet",
                                "bierumgeschuettet2",
                                "freundin",
                                "fussballspiel",
                                "karteraus",
                                "karteraus2",
                                "karteruntergefallen",
                                "karteruntergefallen2",
                                "kekse",
                                "kekse2",
                                "mussmal",
                                "blase",
                                "omi",
                                "pizzamann",
                                "trinken",
                                "trinken2",
                                "ueberlegen",
                                "zeitungsjunge"};
    const char* const speaker[] = {"mindestens4abheben", "mindestens4liegen", "wiederholt", "wiederholtnichtinliste"};
    const char* const effects[] = {"abheben", "geben", "glocke", "mischen", "spuelung", "telefon"};
    // The phrase count is pinned at 84, so a name lost from the list shows up here.
    EXPECT_EQ(std::size(phrases), 84u);
    std::vector<QString> files;
    // Each voice folder, L and R, gets the same bids, phrases and demo phrases plus hallo/hallo:
    // 37 + 84 + 18 + 1 = 140 files per voice.
    for (const char* voice : {"L", "R"}) {
        const QString v = QLatin1String(voice);
        for (const char* name : bids)
            files.push_back(v + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : phrases)
            files.push_back(v + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : demo)
            files.push_back(v + QStringLiteral("/demo/") + QLatin1String(name));
        files.push_back(v + QStringLiteral("/hallo/hallo"));
    }
    for (const char* name : speaker)
        files.push_back(QStringLiteral("Sprecher/") + QLatin1String(name));
    for (const char* name : effects)
        files.push_back(QStringLiteral("Effekte/") + QLatin1String(name));
    // That makes 290 files: 140 for each voice plus 4 speaker sounds and 6 effects.
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(kResources + QStringLiteral("/Sounds/") + name + QStringLiteral(".mp3"));
        // ASSERT ends the test at the first file that cannot be opened.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Four bytes are enough for either signature. A frame sync is eleven set bits: the whole
        // first byte and the top three bits of the second.
        const QByteArray head = file.read(4);
        ASSERT_EQ(head.size(), 4);
        // An ID3 tag or an MPEG audio frame header.
        const bool mpeg = head.startsWith("ID3") || (quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0);
        EXPECT_TRUE(mpeg);
        // Files of 500 bytes or fewer fail, which catches a truncated file even when its header
        // looks right.
        EXPECT_GT(file.size(), 500);
    }
}

// The names the program looks up (its path table) against the built files.
TEST(ResourceFiles, EveryImageAndSoundOfThePathTableExists)
{
    // allMembers lists pointers to wide-string members of SKAT_PATHS, and paths.*members[i] reads
    // one of them. The checks below rely on each member's position in that list.
    const SKAT_PATHS paths;
    const auto& members = SKAT_PATHS::allMembers();
    auto name = [&](size_t index) { return QString::fromStdWString(paths.*members[index]); };
    auto exists = [](const QString& relative) { return QFile::exists(kResources + QLatin1Char('/') + relative); };
    // Positions 46 to 123 give 78 names, the same count as the picture test, each resolved under
    // Grafik.
    for (size_t i = 46; i <= 123; ++i)
        EXPECT_TRUE(exists(QStringLiteral("Grafik/") + name(i))) << name(i).toStdString();
    // Six positions, matching the six effects of the sound test.
    for (size_t i = 135; i <= 140; ++i)
        EXPECT_TRUE(exists(QStringLiteral("Sounds/Effekte/") + name(i) + QStringLiteral(".mp3")))
            << name(i).toStdString();
    for (const char* voice : {"L", "R"}) {
        const QString v = QLatin1String(voice);
        // 121 positions, the 37 bids plus the 84 phrases of the sound test, each looked up for
        // both voices.
        for (size_t i = 141; i <= 261; ++i) // bid values and phrases
            EXPECT_TRUE(exists(QStringLiteral("Sounds/") + v + QLatin1Char('/') + name(i) + QStringLiteral(".mp3")))
                << voice << " " << name(i).toStdString();
        // 18 positions, one for each demo phrase.
        for (size_t i = 262; i <= 279; ++i) // demo phrases
            EXPECT_TRUE(
                exists(QStringLiteral("Sounds/") + v + QStringLiteral("/demo/") + name(i) + QStringLiteral(".mp3")))
                << voice << " " << name(i).toStdString();
    }
    // Four positions for the speaker sounds.
    for (size_t i = 280; i <= 283; ++i)
        EXPECT_TRUE(exists(QStringLiteral("Sounds/Sprecher/") + name(i) + QStringLiteral(".mp3")))
            << name(i).toStdString();
    // The card-set index is reached through its named member instead of by position.
    EXPECT_TRUE(exists(QStringLiteral("Kartensets/") + QString::fromStdWString(paths.fileCardSetIndex)));
}

} // namespace
