/*
 * Tests of the connection heartbeat: a raw peer connects to the served manager, reads the
 * heartbeat frames it is sent and answers each with a reply, a refusal or nothing. The tests check
 * how often heartbeats come, when the next one follows an answer, and when a silent or refusing
 * peer is cut off. They also read what the manager's heartbeat info reports (health, load, round
 * trip, period), and check that a peer still delivering bytes, or a closed peer, is handled.
 */
#include "IpcTestSupport.h"
#include "RawPeer.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace ipctest;
using rawpeer::Peer;

namespace {
using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the wall clock cannot shorten or stretch the time a
// test waits.
int64_t msSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// How a test peer answers the heartbeats it reads.
enum class Answer { Reply, Refuse, Nothing };

// Reads heartbeats for `forMs` and answers them; returns how many came.
int serveHeartbeats(Peer& peer, Answer answer, int forMs)
{
    int count = 0;
    const auto start = Clock::now();
    rawpeer::Frame f;
    // Stops when the time is spent or a read fails; a read may wait up to `forMs` itself, so the
    // loop can overrun its time by one wait.
    while (msSince(start) < forMs && peer.readFrame(f, forMs)) {
        // Every heartbeat has this fixed form; only its id varies, and it is never 0.
        EXPECT_EQ(f.length, 12u);
        EXPECT_EQ(f.version, 1);
        EXPECT_EQ(f.tag, 0xFF);
        EXPECT_EQ(f.kind, 1);
        EXPECT_EQ(f.reserved, 0);
        EXPECT_NE(f.id, 0u);
        ++count;
        // An answer echoes the heartbeat's id: kind 2 replies, kind 3 refuses, and Answer::Nothing
        // sends nothing.
        if (answer == Answer::Reply)
            peer.send(rawpeer::frame(0, 2, f.id));
        if (answer == Answer::Refuse)
            peer.send(rawpeer::frame(0, 3, f.id));
    }
    return count;
}
} // namespace

using Heartbeat = ServedManager;

TEST_F(Heartbeat, OneHeartbeatPerPeriodWithTheFiguresOfAHealthyPeer)
{
    serve(1, 50);
    Peer peer(port);
    const uint32_t id = acceptedId();
    const int count = serveHeartbeats(peer, Answer::Reply, 600);
    // About twelve; generous bounds, the point is "regularly, not flooding".
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 16);
    // Read after the peer has answered for 600 ms, so the figures describe a peer that kept up.
    auto info = manager.getHeartbeatInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isHealthy());
    EXPECT_LT(info->getLoad(), 1.0);
    EXPECT_GE(info->getRoundTripMs(), 0);
    EXPECT_NE(info->getLastHeartbeatTime().tv_sec, 0);
}

TEST_F(Heartbeat, TheProgramsPeriodIsOneSecond)
{
    serve(1);
    Peer peer(port);
    const uint32_t id = acceptedId();
    auto info = manager.getHeartbeatInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPeriod(), 1);
    rawpeer::Frame f;
    ASSERT_TRUE(peer.readFrame(f)) << "the first heartbeat goes out at once";
    // The next heartbeat is timed from this answer, so it must wait out the one-second period.
    peer.send(rawpeer::frame(0, 2, f.id));
    const auto answered = Clock::now();
    ASSERT_TRUE(peer.readFrame(f, 3000));
    EXPECT_GE(msSince(answered), 800) << "not before the period is over";
}

TEST_F(Heartbeat, APeerThatNeverAnswersIsCutOffAfterFiveMissedPeriods)
{
    for (Answer answer : {Answer::Nothing, Answer::Refuse}) {
        // The second round reuses the server from the first, whose first peer was already cut off.
        const size_t before = server.closed().size();
        if (before == 0)
            serve(1, 40);
        const auto start = Clock::now(); // before the connection, so before its heartbeat
        Peer peer(port);
        // The count passed grows by one each round, so the second round waits for the second
        // connection.
        const uint32_t id = acceptedId(before + 1);
        auto info = manager.getHeartbeatInfo(id);
        ASSERT_NE(info, nullptr);
        std::thread answering([&] { serveHeartbeats(peer, answer, 4000); });
        ASSERT_TRUE(eventually([&] { return server.closed().size() == before + 1; }));
        // Five missed periods of 40 ms give at least 200 ms, counted from before the connection.
        EXPECT_GE(msSince(start), 5 * 40);
        answering.join();
        EXPECT_FALSE(info->isHealthy());
        // A healthy peer keeps the load below 1; five unanswered periods raise it to at least 5.
        EXPECT_GE(info->getLoad(), 5.0);
        // Ended connections are counted across both rounds.
        EXPECT_EQ(toHost.ended(), int(before + 1));
    }
}

TEST_F(Heartbeat, APeerStillSendingALargeFrameIsNotCutOff)
{
    serve(1, 200); // cut off after a second without an answer
    Peer peer(port);
    acceptedId();
    // One frame trickled over two seconds: the answers to the heartbeats
    // wait behind it, yet its bytes keep arriving.
    const rawpeer::Bytes frame =
        rawpeer::frame(SERVER_CHANNEL_TAG, FRAME_ONE_WAY, 0, rawpeer::partsBody({std::string(500, 'x')}));
    // Sends 5 bytes every 20 ms: more than 100 pieces, so over two seconds, which is longer than
    // the one-second cutoff.
    for (size_t at = 0; at < frame.size(); at += 5) {
        ASSERT_TRUE(peer.send(rawpeer::Bytes(frame.begin() + at, frame.begin() + std::min(at + 5, frame.size()))));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The host sees the frame only after its last piece has arrived.
    ASSERT_TRUE(eventually([&] { return toHost.received().size() == 1; }));
    serveHeartbeats(peer, Answer::Reply, 400);
    // The trickled bytes kept the connection alive, so nothing was closed.
    EXPECT_TRUE(server.closed().empty());
}

TEST_F(Heartbeat, AKilledPeerIsReportedAsAClosedConnection)
{
    serve(1, 30);
    Peer peer(port);
    const uint32_t id = acceptedId();
    serveHeartbeats(peer, Answer::Reply, 100);
    peer.close();
    ASSERT_TRUE(eventually([&] { return server.closed().size() == 1; }));
    EXPECT_EQ(server.closed()[0], id);
    // A closed connection no longer has heartbeat info.
    EXPECT_EQ(manager.getHeartbeatInfo(id), nullptr);
}

TEST_F(Heartbeat, NoHeartbeatWithoutAPeriod)
{
    // A period of 0 sends no heartbeats, and the load stays 0.
    serve(0, 30);
    Peer peer(port);
    const uint32_t id = acceptedId();
    rawpeer::Frame f;
    EXPECT_FALSE(peer.readFrame(f, 200));
    auto info = manager.getHeartbeatInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLoad(), 0.0);
    EXPECT_EQ(info->getPeriod(), 0);
}
