/*
 * Tests the sound layer at two levels: CMixerWrapper's pan arithmetic and its playback on SDL
 * audio drivers, and WIN_SOUND's mapping from seat to pan and from sound name to file. The
 * SDL_AUDIODRIVER value picks each case. With "disk" the mix is recorded to a raw file that
 * audibleBlocks reads back to check order and pan. With "dummy" the sound plays to nowhere, and an
 * unknown driver name leaves no device at all. Each test sets these variables through ScopedEnv
 * before it constructs the mixer or sound object, and ScopedEnv restores them when the test ends.
 */
#include "vordix/Utf8Path.h"
#include "vordix/windows/MixerWrapper.h"

#include "vordix/Folder.h"
#include "vordix/windows/WinSound.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTone = fs::path(SKAT_TEST_DATA_DIR) / "tone.mp3"; // 0.3 s, 440 Hz, mono

// A folder at the test data directory, where soundFile finds tone.mp3; a default folder has no
// path and yields an empty path.
VORDIX_FOLDER dataFolder()
{
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(fs::path(SKAT_TEST_DATA_DIR)));
    return folder;
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    // Saves the old value, or the fact that it was unset, before overwriting it.
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // Restoring in reverse means a variable set twice ends with the value it had before the
        // first set.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct Balance {
    double left = 0;
    double right = 0;
};

// Left and right energy of consecutive blocks of a raw S16 stereo recording,
// keeping only blocks that carry sound.
std::vector<Balance> audibleBlocks(const fs::path& raw)
{
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Samples are little-endian: the low byte comes first and the high byte is shifted up, so
    // bytes 0x00 0x80 give -32768. A trailing odd byte is dropped.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i])
                                               | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    std::vector<Balance> blocks;
    const size_t frames = 2205; // 50 ms at 44.1 kHz
    // Left and right samples alternate, so one block of 2205 frames spans 4410 samples; a shorter
    // tail at the end is dropped.
    for (size_t start = 0; start + 2 * frames <= samples.size(); start += 2 * frames) {
        Balance b;
        for (size_t f = 0; f < frames; ++f) {
            b.left += double(samples[start + 2 * f]) * samples[start + 2 * f];
            b.right += double(samples[start + 2 * f + 1]) * samples[start + 2 * f + 1];
        }
        // Keeps blocks whose summed power per frame exceeds 1e6 (a combined RMS of about 1000), so
        // silence between and after the tones is not compared.
        if (b.left + b.right > frames * 1.0e6)
            blocks.push_back(b);
    }
    return blocks;
}

} // namespace

TEST(MixerWrapper, PanVolumesByPan)
{
    struct Case {
        float pan;
        int left;
        int right;
    };
    // The side the pan points to stays at 255 and the other side falls to 255*(1-|pan|), so -0.8
    // gives 51 on the right. A pan beyond 1 is clamped, so 3.0 gives 0 and 255.
    for (const Case& c :
         {Case{-0.8f, 255, 51}, Case{0.8f, 51, 255}, Case{0.0f, 255, 255}, Case{-1.0f, 255, 0}, Case{3.0f, 0, 255}}) {
        std::uint8_t l = 0, r = 0;
        CMixerWrapper::panVolumes(c.pan, l, r);
        EXPECT_EQ(l, c.left) << c.pan;
        EXPECT_EQ(r, c.right) << c.pan;
    }
}

TEST(WinSound, SeatsSpeakFromTheirSide)
{
    // Seat 0 is panned left, seat 2 right, seats 1 and 3 to the centre, and an unknown seat such
    // as -1 falls back to the centre.
    const std::pair<int, float> cases[] = {{0, -0.8f}, {1, 0.0f}, {2, 0.8f}, {3, 0.0f}, {-1, 0.0f}};
    for (const auto& [seat, pan] : cases)
        EXPECT_FLOAT_EQ(WIN_SOUND::panForSeat(seat), pan) << seat;
    EXPECT_EQ(WIN_SOUND::soundFile(L"tone", dataFolder()), kTone);
    EXPECT_TRUE(WIN_SOUND::soundFile(L"tone", VORDIX_FOLDER()).empty());
}

TEST(WinSound, TwoSoundsPlayOneAfterTheOtherWithTheirPan)
{
    // The process id keeps runs of the suite in parallel from writing the same file.
    const fs::path raw = fs::temp_directory_path() / ("skat-sound-" + std::to_string(getpid()) + ".raw");
    {
        // This scope ends the sound object and its device before the recording is read.
        ScopedEnv env;
        env.set("SDL_AUDIODRIVER", "disk");
        env.set("SDL_DISKAUDIOFILE", raw.string());
        WIN_SOUND sound;
        ASSERT_TRUE(sound.hasDevice());
        sound.play(L"tone", dataFolder(), false, 0); // left seat
        sound.play(L"tone", dataFolder(), true, 2);  // right seat, waits for its end
        // After a waiting play nothing is left playing, including the earlier sound that did not
        // wait.
        EXPECT_FALSE(sound.isPlaying());
    }
    const std::vector<Balance> blocks = audibleBlocks(raw);
    fs::remove(raw);
    ASSERT_GE(blocks.size(), 8u); // two sounds of 0.3 s in blocks of 50 ms

    // Every block is clearly one-sided, all left ones come first: the sounds
    // never overlap and each keeps its own pan.
    size_t leftBlocks = 0;
    // Counts the leading blocks whose left energy is over ten times the right. Every block after
    // them must be right-sided, so any overlap or block out of order fails the test.
    while (leftBlocks < blocks.size() && blocks[leftBlocks].left > 10 * blocks[leftBlocks].right)
        ++leftBlocks;
    EXPECT_GE(leftBlocks, 4u);
    for (size_t i = leftBlocks; i < blocks.size(); ++i)
        EXPECT_GT(blocks[i].right, 10 * blocks[i].left) << "block " << i;
    EXPECT_GE(blocks.size() - leftBlocks, 4u);
}

TEST(WinSound, MissingSoundsAndFoldersStaySilent)
{
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    WIN_SOUND sound;
    ASSERT_TRUE(sound.hasDevice());
    // An unknown sound name and a folder without a path must each fail quietly. The third play
    // waits, so it too leaves nothing playing.
    sound.play(L"gibt-es-nicht", dataFolder(), true, 1);
    sound.play(L"tone", VORDIX_FOLDER(), true, 1);
    EXPECT_FALSE(sound.isPlaying());
    sound.play(L"tone", dataFolder(), true, 1);
    EXPECT_FALSE(sound.isPlaying());
}

TEST(MixerWrapper, DummyDeviceFinishesEverySoundAndNeverHangs)
{
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    CMixerWrapper mixer;
    ASSERT_TRUE(mixer.hasDevice());
    EXPECT_TRUE(mixer.play(kTone, 0.0f, false));
    EXPECT_TRUE(mixer.play(kTone, 0.0f, true));
    EXPECT_FALSE(mixer.isPlaying());
}

// Opening a mixer must not replace the SIGINT or SIGTERM handlers that were in place before.
TEST(MixerWrapper, LeavesTheProgramsSignalHandlingAlone)
{
    struct sigaction before[2] = {}, after[2] = {};
    sigaction(SIGINT, nullptr, &before[0]);
    sigaction(SIGTERM, nullptr, &before[1]);
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    CMixerWrapper mixer;
    ASSERT_TRUE(mixer.hasDevice());
    sigaction(SIGINT, nullptr, &after[0]);
    sigaction(SIGTERM, nullptr, &after[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(after[i].sa_handler, before[i].sa_handler) << i;
}

TEST(MixerWrapper, WithoutAudioDeviceEverythingIsSilent)
{
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    CMixerWrapper mixer;
    EXPECT_FALSE(mixer.hasDevice());
    // Without a device, play returns false even when asked to wait.
    EXPECT_FALSE(mixer.play(kTone, -0.8f, true));
    EXPECT_FALSE(mixer.isPlaying());
}

TEST(MixerWrapper, UnreadableFilesPlayNothingAndLeaveTheDeviceUsable)
{
    const fs::path garbage = fs::temp_directory_path() / ("skat-garbage-" + std::to_string(getpid()) + ".mp3");
    std::ofstream(garbage) << "this is no sound";
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    CMixerWrapper mixer;
    ASSERT_TRUE(mixer.hasDevice());
    // A missing file and a text file both fail to play; the valid file played afterwards shows
    // that a failed load leaves the device usable.
    EXPECT_FALSE(mixer.play(fs::path(SKAT_TEST_DATA_DIR) / "missing.mp3", 0.0f, true));
    EXPECT_FALSE(mixer.play(garbage, 0.0f, true));
    EXPECT_FALSE(mixer.isPlaying());
    EXPECT_TRUE(mixer.play(kTone, 0.0f, true));
    fs::remove(garbage);
}

TEST(MixerWrapper, WaitIsBoundedWhenTheDeviceStallsAndTheStalledSoundIsCut)
{
    // The disk driver pauses 150 ms per 23 ms buffer: the sound would need
    // about two seconds; the waits give up 100 ms after its length.
    const fs::path raw = fs::temp_directory_path() / ("skat-stall-" + std::to_string(getpid()) + ".raw");
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", raw.string());
    env.set("SDL_DISKAUDIODELAY", "150");
    {
        // The 100 ms is the wait allowed beyond the sound's length. The waiting play still returns
        // true, but the stalled sound is cut, so isPlaying is false afterwards.
        CMixerWrapper mixer(std::chrono::milliseconds(100));
        ASSERT_TRUE(mixer.hasDevice());
        EXPECT_TRUE(mixer.play(kTone, 0.0f, true));
        EXPECT_FALSE(mixer.isPlaying());
        // The next sound is not held up by the cut one.
        EXPECT_TRUE(mixer.play(kTone, 0.0f, false));
    }
    fs::remove(raw);
}
