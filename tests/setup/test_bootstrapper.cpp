// The bootstrapper's run against an installer that the test plays: what it
// logs, what it asks the installer to do and how it fails.

#include "../support/RecordingMessageSink.h"
#include "setup/Bootstrapper.h"
#include "setup/SetupTexts.h"
#include "setup_test_support.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace setup;
using namespace setuptest;

namespace {

// Product code the fake reports for the package and lists as installed; the expected log lines are
// built from it, so the bootstrapper must log this spelling.
constexpr const char* CODE = "{6B3C1E0A-5D2F-4C8B-9A71-2E4F8D0C9B15}";

// Plays the installer backend. Each method answers from the public fields the test fills in
// beforehand, and the fake records what the bootstrapper asked of it so the tests can check
// afterwards.
class FakeInstaller : public InstallerBackend {
public:
    std::string missingPiece() override { return missing; }
    bool readPackageInfo(const fs::path& package, MsiPackageInfo& info) override
    {
        // The file is read during the call because the bootstrapper deletes its temporary copy
        // before returning (tempFolderEmpty is checked). Only this snapshot lets the tests compare
        // the extracted bytes with package_.
        packageSeen = readText(package);
        packagePath = package;
        info = packageInfo;
        return true;
    }
    // Enumeration by index, as the bootstrapper drives it: index 0, 1, … until the index passes
    // the end of products and the no-more-items code comes back.
    unsigned enumProducts(unsigned index, std::string& code) override
    {
        if (index >= products.size())
            return ENUM_NO_MORE_ITEMS;
        code = products[index];
        return ENUM_SUCCESS;
    }
    // Looks up versions by the exact code passed in. In the lower-case case, products lists the
    // lower-cased code but the map holds only CODE. A version is therefore found only if the
    // bootstrapper asks with the package's own spelling.
    std::optional<std::string> productVersion(const std::string& code) override
    {
        auto it = versions.find(code);
        return it == versions.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The arguments are recorded before the answer, so a run whose start fails (exitCode empty)
    // still shows up in commands.
    std::optional<int> runInstaller(const std::vector<std::string>& arguments) override
    {
        commands.push_back(arguments);
        return exitCode;
    }
    std::string exitCodeText(int code) override { return "installer text " + std::to_string(code) + "\r\n"; }

    std::string missing;
    MsiPackageInfo packageInfo;
    std::vector<std::string> products;
    std::map<std::string, std::string> versions;
    // Zero plays a successful installer run. std::nullopt plays an installer that could not be
    // started, which the bootstrapper reports as "Kann MSIEXEC.EXE nicht starten".
    std::optional<int> exitCode = 0;
    std::vector<std::vector<std::string>> commands;
    std::string packageSeen;
    fs::path packagePath;
};

class BootstrapperTest : public testing::Test {
protected:
    void SetUp() override
    {
        sink_ = std::make_shared<testsupport::RecordingMessageSink>();
        // setMessageSink hands back the sink it replaced. TearDown puts that sink back, so message
        // boxes of later tests don't land in this fixture's recorder.
        previousSink_ = vordix::setMessageSink(sink_);
        // TEMP points at a folder whose name has a blank, so the temporary package path handed to
        // the installer contains a space.
        fs::create_directories(folder_.path() / "temp dir"); // a blank in the path
        ::setenv("TEMP", (folder_.path() / "temp dir").c_str(), 1);
        // The package claims version 9.0.4.45. The repair, upgrade and refusal cases compare
        // installed versions against this.
        parseVersion("9.0.4.45", installer_.packageInfo.version);
        installer_.packageInfo.productCode = CODE;
        installer_.packageInfo.productName = "Skat";
        // A package of more than one chunk.
        package_.resize(PAYLOAD_OFFSET + 12345);
        // The pattern keeps bytes from repeating every 256 positions. For example, i=0 gives 0,
        // and i=256 gives 1792+1=1793, which is 1 as a char. A chunk copied to the wrong offset
        // would therefore change packageSeen.
        for (std::size_t i = 0; i < package_.size(); ++i)
            package_[i] = static_cast<char>(i * 7 + i / 251);
    }
    void TearDown() override
    {
        vordix::setMessageSink(previousSink_);
        ::unsetenv("TEMP");
    }

    // The bytes become the Setup file in the private folder, and bootstrapperMain runs on it. The
    // default "--LOG" switches on the log that START describes.
    int runSetup(const std::string& bytes, const std::string& commandLine = "--LOG")
    {
        writeBytes(setupFile(), bytes);
        return bootstrapperMain(commandLine, installer_, setupFile());
    }
    fs::path setupFile() const { return folder_.path() / "Setup"; }
    // The log is expected beside the Setup file, one string per line.
    std::vector<std::string> log() const { return readLines(folder_.path() / LOG_FILE_NAME); }
    std::string goodFile() const
    {
        return setupFileBytes("\x7f"
                              "ELF program",
                              "skat.msi", package_);
    }
    // An unrelated product comes first, so the bootstrapper has to enumerate past index 0 before
    // it finds CODE.
    std::string installed(const std::string& version)
    {
        installer_.products = {"{00000000-0000-0000-0000-000000000001}", CODE};
        installer_.versions[CODE] = version;
        return version;
    }
    // Every run, successful or failed, must leave no extracted package behind in TEMP.
    bool tempFolderEmpty() const { return fs::is_empty(folder_.path() / "temp dir"); }

    PrivateFolder folder_;
    FakeInstaller installer_;
    std::string package_;
    std::shared_ptr<testsupport::RecordingMessageSink> sink_;
    std::shared_ptr<vordix::MessageSink> previousSink_;
};

// First four log lines of a normal run with --LOG and an available installer; startThen appends
// the lines that depend on the case.
const std::vector<std::string> START = {
    "Gestartet mit der Befehlszeile \"--LOG\"",
    "MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033",
    "Normaler Lauf",
    "\tMsiExec ist verfügbar",
};

std::vector<std::string> startThen(std::vector<std::string> rest)
{
    std::vector<std::string> lines = START;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// Joins the parts with single blanks and no quoting, as the expected "Commandline:" log line does.
// For example, {"msiexec", "/I", "x"} becomes "msiexec /I x".
std::string commandLine(const std::vector<std::string>& command)
{
    std::string text;
    for (const auto& part : command)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

} // namespace

TEST_F(BootstrapperTest, FreshInstall)
{
    EXPECT_EQ(runSetup(goodFile()), 0);
    ASSERT_EQ(installer_.commands.size(), 1u);
    const auto& command = installer_.commands[0];
    ASSERT_EQ(command.size(), 3u);
    EXPECT_EQ(command[0], "msiexec");
    EXPECT_EQ(command[1], "/I");
    EXPECT_EQ(installer_.packageSeen, package_); // exactly the payload
    EXPECT_EQ(installer_.packagePath.filename(), "skat.msi");
    EXPECT_EQ(fs::path(command[2]), installer_.packagePath);
    // The not-installed check is logged twice: once before the installer runs and once after it.
    // The fake lists no products either time.
    EXPECT_EQ(log(), startThen({
                         "\tProdukt " + std::string(CODE)
                             + " ist NICHT installiert, der letzte Aufruf von "
                               "MsiEnumProducts() liefert 259",
                         "\tCommandline: " + commandLine(command),
                         "\tMsiExec.exe liefert einen Rückgabewert von 0",
                         "\tProdukt " + std::string(CODE)
                             + " ist NICHT installiert, der letzte Aufruf von "
                               "MsiEnumProducts() liefert 259",
                     }));
    // A fresh install ends with no message box at all. That differs from the repair and upgrade
    // cases below, which show one information box.
    EXPECT_TRUE(sink_->texts.empty());
    EXPECT_TRUE(tempFolderEmpty());
}

TEST_F(BootstrapperTest, InstalledVersionDecidesRepairUpgradeOrRefusal)
{
    struct Case {
        const char* installedVersion;
        const char* installedCode; // the code as the installer lists it
        int exitCode;
        std::vector<std::string> extraArguments;
        std::string decision;
    };
    // The code in lower case, used to show that a listed spelling differing only in case still
    // counts as the installed product.
    std::string lower = CODE;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {"9.0.4.45", CODE, 0, {}, "\tGleiche Version installiert -> Reparatur anbieten"},
        {"9.0.3",
         CODE,
         0,
         {"REINSTALL=ALL", "REINSTALLMODE=vomus"},
         "\tÄltere Version installiert -> Befehlszeile ergänzen"},
        {"9.0.4.45", lower.c_str(), 0, {}, "\tGleiche Version installiert -> Reparatur anbieten"},
        {"9.1", CODE, 1, {}, "\tNeuere Version installiert -> Abbruch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installedVersion);
        // The fixture lives across the loop, so commands and sink are cleared, and products and
        // versions replaced, before each case.
        installer_.commands.clear();
        sink_->clear();
        installer_.products = {c.installedCode};
        installer_.versions = {{CODE, c.installedVersion}};
        EXPECT_EQ(runSetup(goodFile()), c.exitCode);
        std::vector<std::string> expected = startThen({
            "\tProdukt " + std::string(CODE) + " ist installiert",
            std::string("\tMsiGetProductInfo(INSTALLPROPERTY_VERSIONSTRING) liefert ") + c.installedVersion,
            c.decision,
        });
        if (c.exitCode == 0) {
            ASSERT_EQ(installer_.commands.size(), 1u);
            const auto& command = installer_.commands[0];
            // The first three arguments are always "msiexec /I path". Only an older installed
            // version adds REINSTALL=ALL and REINSTALLMODE=vomus.
            EXPECT_EQ(std::vector<std::string>(command.begin() + 3, command.end()), c.extraArguments);
            expected.push_back("\tCommandline: " + commandLine(command));
            expected.push_back("\tMsiExec.exe liefert einen Rückgabewert von 0");
            expected.push_back("\tProdukt " + std::string(CODE) + " ist installiert");
            // No error; once the notice where the game is and how to start it.
            ASSERT_EQ(sink_->kinds, std::vector<vordix::MessageKind>{vordix::MessageKind::Information});
            EXPECT_EQ(sink_->captions[0], L"Installation abgeschlossen");
            EXPECT_EQ(sink_->texts[0].rfind(L"Skat ist installiert in ", 0), 0u) << sink_->texts[0];
        } else {
            EXPECT_TRUE(installer_.commands.empty()); // the installer is not started
            ASSERT_EQ(sink_->texts.size(), 1u);
            EXPECT_EQ(sink_->texts[0],
                      L"Die aktuellere Version 9.1 von Skat ist bereits installiert.\nDie ältere Version "
                      L"9.0.4.45 kann daher nicht installiert werden.");
            EXPECT_EQ(sink_->captions[0], L"Fehler bei der Installation");
        }
        EXPECT_EQ(log(), expected);
        EXPECT_TRUE(tempFolderEmpty());
    }
}

TEST_F(BootstrapperTest, InstallerOutcomes)
{
    struct Case {
        std::optional<int> installerExit;
        int exitCode;
        bool message;
        std::string lastLine;
    };
    // Installer results 1641 and 3010 count as success (exit 0). 1602 and 1603 fail with exit 1
    // but show no box of the bootstrapper's own. Only a failed start shows a message.
    const Case cases[] = {
        {1641, 0, false,
         "\tProdukt " + std::string(CODE)
             + " ist NICHT installiert, der letzte Aufruf von MsiEnumProducts() liefert 259"},
        {3010, 0, false,
         "\tProdukt " + std::string(CODE)
             + " ist NICHT installiert, der letzte Aufruf von MsiEnumProducts() liefert 259"},
        // Cancelled by the user: the installer said so itself.
        {1602, 1, false, "\tMsiExec.exe liefert einen Rückgabewert von 1602"},
        {1603, 1, false, "\tMsiExec.exe liefert einen Rückgabewert von 1603"},
        {std::nullopt, 1, true, "\tKann MSIEXEC.EXE nicht starten"},
    };
    for (const Case& c : cases) {
        // -1 labels the case where the installer could not be started.
        SCOPED_TRACE(c.installerExit.value_or(-1));
        sink_->clear();
        installer_.exitCode = c.installerExit;
        EXPECT_EQ(runSetup(goodFile()), c.exitCode);
        EXPECT_EQ(log().back(), c.lastLine);
        EXPECT_EQ(sink_->texts.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(sink_->texts[0],
                      L"Fehler beim Starten der Installation.\nBitte reparieren Sie die Laufzeitumgebung "
                      L"des Microsoft Installers.");
        }
        EXPECT_TRUE(tempFolderEmpty());
    }
}

TEST_F(BootstrapperTest, FileAndHeaderFailures)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string logLine;
        std::wstring message;
    };
    // A file exactly PAYLOAD_OFFSET bytes long has nothing at the offset, hence "256000 >= 256000"
    // and an internal error.
    std::string exact(PAYLOAD_OFFSET, static_cast<char>(FILLER_BYTE));
    std::string truncated = goodFile();
    // Cuts 100 bytes off the package. With package_ at PAYLOAD_OFFSET+12345 = 268345 bytes, the
    // log reads "268245 von 268345 Bytes".
    truncated.resize(truncated.size() - 100);
    const Case cases[] = {
        {"exactly 256000 bytes", exact, "\tFEHLER: m_dwOffset >= iMyFileSize (256000 >= 256000)",
         L"Interner Fehler bei der Installation.\nCode: 1"},
        {"bad magic", setupFileBytes("program", "skat.msi", package_, 0xDEADBEEF),
         "\tFEHLER: keine Paketkennung an Offset 256000",
         L"Das Installationspaket in dieser Datei fehlt oder ist beschädigt.\nBitte laden Sie das "
         L"Installationsprogramm "
         L"erneut herunter."},
        {"hostile name", setupFileBytes("program", "../../.profile.msi", package_),
         "\tFEHLER: ungültiger Name des Pakets",
         L"Das Installationspaket in dieser Datei trägt einen ungültigen Namen.\nDie Installation wird abgebrochen."},
        {"truncated package", truncated,
         "\tFEHLER: Paket unvollständig (" + std::to_string(package_.size() - 100) + " von "
             + std::to_string(package_.size()) + " Bytes)",
         L"Das Installationspaket in dieser Datei ist unvollständig.\nBitte laden Sie das Installationsprogramm erneut "
         L"herunter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink_->clear();
        installer_.commands.clear();
        // Each failure exits 1 with exactly one message and the installer never started.
        EXPECT_EQ(runSetup(c.bytes), 1);
        EXPECT_EQ(log(), startThen({c.logLine}));
        ASSERT_EQ(sink_->texts.size(), 1u);
        EXPECT_EQ(sink_->texts[0], c.message);
        EXPECT_TRUE(installer_.commands.empty());
        EXPECT_TRUE(tempFolderEmpty());
        // Nothing was written outside the temporary folder either.
        EXPECT_FALSE(fs::exists(folder_.path().parent_path() / ".profile.msi"));
    }
}

TEST_F(BootstrapperTest, InstalledProductWithoutReadableVersion)
{
    // "nine" cannot be parsed as a version, so the bootstrapper refuses instead of guessing
    // between repair and upgrade.
    installed("nine");
    EXPECT_EQ(runSetup(goodFile()), 1);
    ASSERT_EQ(sink_->texts.size(), 1u);
    EXPECT_EQ(sink_->texts[0],
              L"Skat ist installiert, die Version kann jedoch nicht bestimmt werden.\nBitte deinstallieren "
              L"Sie die Anwendung und führen Sie dann dieses Installationsprogramm erneut aus.");
    EXPECT_TRUE(installer_.commands.empty());
}

TEST_F(BootstrapperTest, AMissingPieceOfTheInstallerIsNamedAndNoLogWithoutTheOption)
{
    installer_.missing = "libmsi.so.0 (Debian-Paket libmsi0)";
    // Lower-case "--log" also writes the log. The availability line keeps its double blank.
    EXPECT_EQ(runSetup(goodFile(), "--log"), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{
                         "Gestartet mit der Befehlszeile \"--log\"",
                         "MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033",
                         "Normaler Lauf",
                         "\tMsiExec ist  nicht verfügbar",
                         "\tEs fehlt libmsi.so.0 (Debian-Paket libmsi0)",
                     }));
    ASSERT_EQ(sink_->texts.size(), 1u);
    EXPECT_EQ(sink_->texts[0], L"Zur Installation fehlt auf diesem System libmsi.so.0 (Debian-Paket libmsi0).\nBitte "
                               L"installieren Sie es und führen Sie dann dieses Installationsprogramm erneut aus.");
    EXPECT_TRUE(installer_.commands.empty());
    // Without --LOG nothing is logged, also after an error.
    fs::remove(folder_.path() / LOG_FILE_NAME);
    EXPECT_EQ(runSetup(goodFile(), ""), 1);
    EXPECT_FALSE(fs::exists(folder_.path() / LOG_FILE_NAME));
}

// --LOG where the log can't be written (a folder of its name stands
// there): Setup says so with the cause, once, and installs without it.
TEST_F(BootstrapperTest, ALogThatCannotBeWrittenIsToldAndTheInstallGoesOn)
{
    fs::create_directory(folder_.path() / LOG_FILE_NAME);
    EXPECT_EQ(runSetup(goodFile()), 0);
    ASSERT_EQ(sink_->texts.size(), 1u);
    EXPECT_EQ(sink_->kinds[0], vordix::MessageKind::Warning);
    EXPECT_EQ(sink_->texts[0], L"Das Protokoll " + vordix::wideFromPath(folder_.path() / LOG_FILE_NAME)
                                   + L" kann nicht angelegt werden: dort steht ein Ordner.\nSetup installiert ohne "
                                     L"Protokoll.");
    EXPECT_EQ(installer_.commands.size(), 1u);
    EXPECT_TRUE(fs::is_empty(folder_.path() / LOG_FILE_NAME));
}

TEST_F(BootstrapperTest, OffsetQuery)
{
    struct Case {
        const char* commandLine;
        std::string bytes;
        const char* printed;
        bool logged;
    };
    // The option is matched without regard to case. The offset printed is PAYLOAD_OFFSET for a
    // bare program, and 0 when a package is already appended.
    const Case cases[] = {
        {"--OFFSET", "short program", "256000\n", false},
        {"--offset", "short program", "256000\n", false},
        {"--Log --Offset", "short program", "256000\n", true},
        {"--LOG --OFFSET", goodFile(), "0\n", true}, // the package is already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Each case must find only its own log, or none.
        fs::remove(folder_.path() / LOG_FILE_NAME);
        testing::internal::CaptureStdout();
        EXPECT_EQ(runSetup(c.bytes, c.commandLine), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_TRUE(installer_.commands.empty());
        if (c.logged) {
            EXPECT_EQ(log(), (std::vector<std::string>{
                                 std::string("Gestartet mit der Befehlszeile \"") + c.commandLine + "\"",
                                 "MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT): 1033",
                                 "Anfrage nach dem Offset",
                                 std::string("\tOffset ist ") + (c.bytes.size() < PAYLOAD_OFFSET ? "256000" : "0"),
                             }));
        } else {
            EXPECT_FALSE(fs::exists(folder_.path() / LOG_FILE_NAME));
        }
    }
}

TEST(SetupTexts, PlacesFilledInOrder)
{
    EXPECT_EQ(fillPlaces("a %s b %s c", {"1", "2"}), "a 1 b 2 c");
    // Filled text is not searched again: the "%s" inserted first stays, and a place without a
    // value also stays as "%s".
    EXPECT_EQ(fillPlaces("a %s b %s c %s", {"%s", "2"}), "a %s b 2 c %s");
    EXPECT_EQ(ExceptionFatalError::fromText(TEXT_INSTALLER_FAILED, {"text", "msiexec /I x"}, false).message(),
              "Fehler bei der Installation:\n\"text\"\n\nDer Aufruf \"msiexec /I x\" schlug fehl.");
}

// Every text of the table says "Installation" as it is spelt.
TEST(SetupTexts, InstallationIsSpeltRight)
{
    EXPECT_EQ(setupText(TEXT_NO_MEMORY),
              "Das System stellt keinen Speicher bereit. Die Installation kann daher nicht fortgesetzt werden.\n"
              "Beenden Sie bitte andere Programme und versuchen Sie es erneut.");
    // Covers every id from TEXT_VERSION_UNKNOWN to TEXT_LOG_NOT_WRITTEN inclusive. The failing id
    // is streamed into the message.
    for (int id = TEXT_VERSION_UNKNOWN; id <= TEXT_LOG_NOT_WRITTEN; ++id)
        EXPECT_EQ(setupText(id).find("Installtion"), std::string::npos) << id;
}
