// The settings file's reader and writer against QSettings, which wrote the
// file before and reads it in earlier versions of the program: each reads
// what the other writes, hand-written files read the same, and a change
// touches only its own line.

#include "vordix/IniSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using vordix::IniSettings;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readAll(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
}

void writeAll(const QString& file, const std::string& text)
{
    QFile out(file);
    // Truncate matters because the file is reused across loop rounds and a shorter text must not
    // keep the tail of the previous one; a failed ASSERT here returns only from this helper.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.data(), static_cast<qint64>(text.size()));
}

// What the program made of a QSettings value: a list joined by ", ".
std::wstring textOf(const QVariant& value)
{
    // QSettings reads an unquoted value containing commas as a string list, so joining it with ",
    // " gives back the program's text for comparison.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdWString();
    return value.toString().toStdWString();
}

// Values that are hard to store in an INI file: empty, leading @, spaces at the edges, commas,
// semicolons, equals signs, quotes, backslashes, percent signs, non-ASCII text beyond the BMP,
// control characters, an embedded NUL and line breaks.
const std::vector<std::wstring> VALUES = {
    L"",
    L"A",
    L"@@@@@A@@@@@@@@",
    L"@Variant",
    L"@",
    L" Leer am Rand ",
    L"  ",
    L"a, b",
    L"a,b",
    L"Kreuz;Pik",
    L"x=y",
    L"\"zitiert\"",
    L"C:\\a\\b\\",
    L"%41",
    L"ä € ß \U0001F0A1",
    L"\x04\x07",
    std::wstring(L"\x01") + L"abc",
    std::wstring(L"a\0b", 3),
    L"Zeile\nUmbruch\tTab\r",
    L"Französisches Blatt",
};

// Keys cover deep paths, spaces, non-ASCII text with punctuation, a key with no section and one in
// the General section.
const std::vector<std::string> KEYS = {
    "Software/Quorvenel/SKAT/Preferences/9",
    "Software/Quorvenel/SKAT/DialogPositionen/Spiel ansagen",
    "Software/Quorvenel/SKAT/Dialog-ä.x_y",
    "Sprache",
    "General/Wert",
};

} // namespace

TEST(IniSettings, ReadsWhatQSettingsWritesAndTheOtherWayRound)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    const QString mine = dir.filePath(QStringLiteral("mine.ini"));
    // Every value under a key of each kind.
    std::vector<std::pair<std::string, std::wstring>> entries;
    for (const std::string& key : KEYS)
        for (std::size_t v = 0; v < VALUES.size(); ++v)
            entries.emplace_back(key + std::to_string(v), VALUES[v]);
    {
        // The scope ends before reading so that QSettings writes the file when it is destroyed.
        QSettings settings(theirs, QSettings::IniFormat);
        for (const auto& [key, value] : entries)
            settings.setValue(QString::fromStdString(key), QString::fromStdWString(value));
    }
    // Starting from an existing [Software] section makes set add to that section; the last check
    // shows the earlier entry survives.
    IniSettings ours("[Software]\nQuorvenel\\SKAT\\Preferences\\1=eins\n");
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(ours.set(key, value)) << key;
        // set reports whether the text changed, so storing an equal value again returns false.
        EXPECT_FALSE(ours.set(key, value)) << key << ": the same text again changes nothing";
    }
    writeAll(mine, ours.text());

    const IniSettings readByUs(readAll(theirs));
    QSettings readByQt(mine, QSettings::IniFormat);
    EXPECT_EQ(readByQt.status(), QSettings::NoError);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key + " = " + QString::fromStdWString(value).toStdString());
        EXPECT_EQ(readByUs.value(key), value);
        EXPECT_EQ(textOf(readByQt.value(QString::fromStdString(key))), value);
    }
    EXPECT_EQ(textOf(readByQt.value(QStringLiteral("Software/Quorvenel/SKAT/Preferences/1"))), L"eins");
}

TEST(IniSettings, HandWrittenFilesReadAsQSettingsReadsThem)
{
    const std::vector<std::string> texts = {
        "\xEF\xBB\xBF[Software]\r\nQuorvenel\\SKAT\\Preferences\\1 = Anna \r\n; Kommentar\r\n",
        "[General]\nSprache=Deutsch\n[%General]\nWert=1\n[Software]\nA\\B=1\nA\\B=2\n",
        "vorne=1\n[Software]\nListe=a, b ,c\nZitat=\"a, b\" ,c\nLeer=\nNur=\"\"\n",
        "[Software]\nFortsetzung=eins\\\nzwei\nMehrzeilig=\"eins\nzwei\"\nDanach=x\n",
        "[Software]\nOktal=\\101\\0x\nHex=\\x41\\x4g\nWert=a;Kommentar\nTyp=@Invalid()\nRecht=@Rect(1 2 3 4)\n",
        "[Software]\nQuorvenel\\SKAT\\Preferences\\7=1\n\x01 kaputt\n[offen\nX=2\n",
        "[So%66tware]\nK%U00E4se=1\nProzent%=2\n",
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SKAT.ini"));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        writeAll(file, text);
        QSettings settings(file, QSettings::IniFormat);
        const IniSettings ours(text);
        // ours is damaged exactly when QSettings reports a format error.
        EXPECT_EQ(ours.damaged(), settings.status() == QSettings::FormatError);
        for (const QString& key : settings.allKeys()) {
            SCOPED_TRACE(key.toStdString());
            const QVariant value = settings.value(key);
            // Values that QSettings reads as other types, such as the @ forms, must be absent from
            // ours rather than read as text.
            if (value.canConvert<QString>() || value.typeId() == QMetaType::QStringList)
                EXPECT_EQ(ours.value(key.toStdString()).value_or(L"<none>"), textOf(value));
            else
                EXPECT_EQ(ours.value(key.toStdString()), std::nullopt);
        }
    }
}

TEST(IniSettings, AChangeTouchesOnlyItsOwnLine)
{
    const std::string text = "; von Hand\n[Software]\nQuorvenel\\SKAT\\Preferences\\5=A\n"
                             "Quorvenel\\SKAT\\Unbekannt=\"bleibt, wie es ist\"\n\n[Andere]\nx=1\n";
    IniSettings settings(text);
    // An unchanged value leaves the text identical byte for byte, comment and blank line included.
    EXPECT_FALSE(settings.set("Software/Quorvenel/SKAT/Preferences/5", L"A"));
    EXPECT_EQ(settings.text(), text);

    EXPECT_TRUE(settings.set("Software/Quorvenel/SKAT/Preferences/5", L"B"));
    EXPECT_TRUE(settings.set("Software/Quorvenel/SKAT/Preferences/6", L"C"));
    EXPECT_TRUE(settings.set("Neu/Wert", L"D"));
    // The changed value is replaced in its own line; a new key in an existing section goes after
    // that section's last entry and before the blank line; a new section is added at the end after
    // a blank line.
    EXPECT_EQ(settings.text(), "; von Hand\n[Software]\nQuorvenel\\SKAT\\Preferences\\5=B\n"
                               "Quorvenel\\SKAT\\Unbekannt=\"bleibt, wie es ist\"\n"
                               "Quorvenel\\SKAT\\Preferences\\6=C\n\n[Andere]\nx=1\n\n[Neu]\nWert=D\n");
    // childKeys lists the direct keys under the path in file order.
    EXPECT_EQ(settings.childKeys("Software/Quorvenel/SKAT/Preferences"), (std::vector<std::string>{"5", "6"}));
    EXPECT_TRUE(settings.remove("Software/Quorvenel/SKAT/Preferences/5"));
    // A second remove of the same key finds nothing and returns false.
    EXPECT_FALSE(settings.remove("Software/Quorvenel/SKAT/Preferences/5"));
    EXPECT_EQ(settings.value("Software/Quorvenel/SKAT/Preferences/5"), std::nullopt);
    EXPECT_EQ(settings.value("Software/Quorvenel/SKAT/Unbekannt"), L"bleibt, wie es ist");

    // A damaged file without its unreadable lines.
    const IniSettings damaged("[Software]\nA=1\n\x01 kaputt\n[offen\nB=2\n");
    EXPECT_TRUE(damaged.damaged());
    // readableText keeps the readable lines and drops the rest.
    EXPECT_EQ(damaged.readableText(), "[Software]\nA=1\nB=2\n");
}
