/*
 * Tests the random generator, the timer and the network message envelope. For the generator they
 * cover the fixed sequence from seed 1, the range guard on draws and the XML round trip of its
 * seed. For the timer they cover elapsed milliseconds, and for the message the envelope as it is
 * written and read inside a subclass's element. The XML tests write through written, which wraps
 * streamToXml, and read through streamFromXml, whose result tells accepted text from rejected
 * text. Each test builds its own objects, so no state passes from one test to the next.
 */
#include "vordix/NetworkMessage.h"
#include "vordix/Random.h"
#include "vordix/Timer.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <thread>

namespace {

// Writes the stream into a fresh element named after it and returns the text.
std::string written(const VORDIX_STREAM& stream) { return streamToXml(stream); }

} // namespace

TEST(Random, SeedOneGivesTheDefinedSequence)
{
    VORDIX_RANDOM random;
    EXPECT_EQ(random.seed(), 1u);
    // A fresh generator starts at seed 1. Its first draw below 32766 gives 41 and moves the seed
    // to 2745024.
    EXPECT_EQ(random.next(32766), 41);
    EXPECT_EQ(random.seed(), 2745024u);
    // The classic sequence of this generator; all draws are below 32766.
    const int expected[] = {18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(random.next(32766), value);
}

TEST(Random, OutOfRangeDrawsGiveZeroWithoutAdvancing)
{
    // An n below 1 or above 32766 returns 0 and leaves the seed at 1; the draw that follows still
    // gives 41.
    for (int n : {0, -5, 32767, INT32_MIN, INT32_MAX}) {
        VORDIX_RANDOM random;
        EXPECT_EQ(random.next(n), 0) << n;
        EXPECT_EQ(random.seed(), 1u) << n;
        EXPECT_EQ(random.next(32766), 41) << n;
    }
    VORDIX_RANDOM random;
    // n = 1 is in range and gives 0. The seed still moves, so the next raw value 18467 taken
    // modulo 32 gives 3.
    EXPECT_EQ(random.next(1), 0);
    EXPECT_EQ(random.seed(), 2745024u) << "n = 1 still advances";
    EXPECT_EQ(random.next(32), 18467 % 32);
}

TEST(Random, SeedElementRoundTrips)
{
    // These seeds cover both ends of the range and both sides of the sign bit. The equal next draw
    // shows the whole state came back.
    for (uint32_t seed : {1u, 0u, 2745024u, 0x7fffffffu, 0x80000000u, 4294967295u}) {
        VORDIX_RANDOM random;
        random.setSeed(seed);
        const std::string text = written(random);
        VORDIX_RANDOM back;
        back.setSeed(99);
        ASSERT_EQ(streamFromXml(text, back), STREAM_READ_OK) << text;
        EXPECT_EQ(back.seed(), seed) << text;
        EXPECT_EQ(back.next(100), random.next(100));
    }
    VORDIX_RANDOM random;
    random.setSeed(4294967295u);
    // The seed is written as a signed 32-bit number, so 4294967295 appears as -1 and reads back as
    // 4294967295.
    EXPECT_EQ(written(random), "<RANDOM SEED=\"-1\"/>");
}

TEST(Random, UnreadableSeedLeavesGenerator)
{
    // A missing, empty or non-numeric SEED fails the read and keeps seed 77.
    for (const char* text : {"<RANDOM/>", "<RANDOM SEED=\"\"/>", "<RANDOM SEED=\"abc\"/>"}) {
        VORDIX_RANDOM random;
        random.setSeed(77);
        EXPECT_EQ(streamFromXml(text, random), STREAM_READ_FAILED) << text;
        EXPECT_EQ(random.seed(), 77u) << text;
    }
}

TEST(Timer, ElapsedIsMonotonicMilliseconds)
{
    VORDIX_TIMER timer;
    timer.start();
    const int64_t first = timer.elapsed();
    EXPECT_GE(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // After a 20 ms sleep at least 20 ms have passed, and a later reading never falls below an
    // earlier one.
    EXPECT_GE(timer.elapsed(), 20);
    EXPECT_GE(timer.elapsed(), first);
    EXPECT_GT(VORDIX_TIMER::nowMs(), 0);
}

namespace {

// A game message: the envelope lies inside the message's own element.
struct GameMessage : VORDIX_NETWORKMESSAGE {
    // The override names the outer element, and the VNM envelope is written inside it.
    const char* elementName() const override { return "SNM"; }
};

} // namespace

TEST(NetworkMessage, WritesOnlySetFieldsInOrder)
{
    GameMessage m;
    m.suid = L"host-1";
    // Unset fields are left out, but SUID is always written, even when empty.
    EXPECT_EQ(written(m), "<SNM><VNM SUID=\"host-1\"/></SNM>");
    m.tuid = L"Spieler ä";
    m.type = 3;
    // The wide string is written as UTF-8, so ä takes two bytes.
    EXPECT_EQ(written(m), "<SNM><VNM SUID=\"host-1\" TUID=\"Spieler \xC3\xA4\" VORDIX_TYP=\"3\"/></SNM>");
    GameMessage empty;
    EXPECT_EQ(written(empty), "<SNM><VNM SUID=\"\"/></SNM>");
}

TEST(NetworkMessage, ReadsEnvelopeAndRejectsMissingSender)
{
    GameMessage m;
    // VNM is found among other children of the outer element, even after X.
    ASSERT_EQ(streamFromXml("<SNM><X/><VNM SUID=\"a\" TUID=\"b\" VORDIX_TYP=\"7\"/></SNM>", m), STREAM_READ_OK);
    EXPECT_EQ(m.suid, L"a");
    EXPECT_EQ(m.tuid, L"b");
    EXPECT_EQ(m.type, 7);

    // Missing TUID keeps the old value; an unreadable type becomes 0.
    ASSERT_EQ(streamFromXml("<SNM><VNM SUID=\"c\" VORDIX_TYP=\"x\"/></SNM>", m), STREAM_READ_OK);
    EXPECT_EQ(m.suid, L"c");
    EXPECT_EQ(m.tuid, L"b");
    EXPECT_EQ(m.type, 0);

    // A missing VNM, a VNM without SUID, or a VNM that is not inside SNM each fail.
    for (const char* text : {"<SNM/>", "<SNM><VNM TUID=\"b\"/></SNM>", "<VNM SUID=\"a\"/>"}) {
        GameMessage bad;
        EXPECT_EQ(streamFromXml(text, bad), STREAM_READ_FAILED) << text;
    }
}
