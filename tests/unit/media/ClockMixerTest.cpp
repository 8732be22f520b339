/*
 * Checks a mixer whose playback position follows a virtual clock, so ten seconds of audio pass
 * without waiting. The tests write a small WAV file, open it as a stream, play it, move the clock
 * and read the state and position. Play, pause, stop and release also leave entries in a shared
 * recorder when they take effect, which shows the calls that were ignored.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioFileInfo.h"
#include "platform/media/ClockMixer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

using namespace platform;

namespace {

// The mixer is declared after the clock and recorder it is given, so it is destroyed before them.
struct ClockMixerFixture : ::testing::Test {
    test_support::TempDir dir;
    VirtualClock clock;
    Recorder recorder;
    ClockMixer mixer{clock, recorder};

    std::shared_ptr<AudioStream> tenSeconds() {
        test_support::writeWav(dir / "ten.wav", 10);
        return mixer.openStream(dir / "ten.wav");
    }
};

}  // namespace

TEST_F(ClockMixerFixture, OpensOnlyDecodableAudioAndReadsItsDuration) {
    auto stream = tenSeconds();
    ASSERT_TRUE(stream);
    EXPECT_DOUBLE_EQ(stream->durationMs(), 10000);
    EXPECT_FALSE(mixer.openStream(dir / "missing.wav"));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mixer opens it. The extension alone does not make it audio.
    std::ofstream(dir / "text.wav") << "not audio at all";
    EXPECT_FALSE(mixer.openStream(dir / "text.wav"));
    EXPECT_FALSE(audioFileDurationMs(dir / "text.wav"));
}

TEST_F(ClockMixerFixture, PositionFollowsTheClockUntilTheEnd) {
    auto stream = tenSeconds();
    EXPECT_EQ(mixer.state(), ChannelState::Empty);
    mixer.play(stream);
    clock.advance(2500);
    EXPECT_EQ(mixer.state(), ChannelState::Playing);
    EXPECT_DOUBLE_EQ(mixer.positionMs(), 2500);
    // This brings the total to exactly 10000 ms, and reaching the duration already counts as
    // ended.
    clock.advance(7500);
    EXPECT_EQ(mixer.state(), ChannelState::Ended);
    EXPECT_DOUBLE_EQ(mixer.positionMs(), 10000);
    EXPECT_EQ(mixer.current(), stream.get());  // an ended stream stays on the channel
}

TEST_F(ClockMixerFixture, PauseHoldsThePositionAndOnlyAPlayingChannelPauses) {
    mixer.play(tenSeconds());
    clock.advance(3000);
    mixer.pause();
    // Time that passes during a pause is not added to the position.
    clock.advance(4000);
    EXPECT_EQ(mixer.state(), ChannelState::Paused);
    EXPECT_DOUBLE_EQ(mixer.positionMs(), 3000);
    mixer.pause();  // a second pause is no resume
    EXPECT_EQ(mixer.state(), ChannelState::Paused);
    // The second pause changed nothing, so it was not recorded either.
    EXPECT_EQ(recorder.callsOf("audio.pause").size(), 1u);
}

TEST_F(ClockMixerFixture, StopPlaySeekRestartsAtThePositionFromAnyState) {
    auto stream = tenSeconds();
    // The second run overshoots the ten-second stream, so stop() then meets a channel that has
    // already ended.
    for (double runFor : {1000.0, 20000.0}) {  // stopped while playing, and after the end
        mixer.play(stream);
        clock.advance(runFor);
        mixer.stop();
        EXPECT_EQ(mixer.state(), ChannelState::Stopped);
        mixer.seek(5000);  // a stopped channel does not move
        EXPECT_DOUBLE_EQ(mixer.positionMs(), 0);
        mixer.play(stream);
        // The same seek that a stopped channel ignored works once play() has run. One more second
        // then gives 6000 + 1000 = 7000.
        mixer.seek(6000);
        clock.advance(1000);
        EXPECT_EQ(mixer.state(), ChannelState::Playing);
        EXPECT_DOUBLE_EQ(mixer.positionMs(), 7000);
    }
    // The target is cut back to the duration of 10000, which is the end, so the channel stops
    // playing.
    mixer.seek(60000);  // held within the stream
    EXPECT_EQ(mixer.state(), ChannelState::Ended);
}

TEST_F(ClockMixerFixture, ReleaseEmptiesTheChannelAndRecordsEachCall) {
    mixer.play(tenSeconds());
    mixer.stop();
    mixer.release();
    mixer.release();  // nothing left to release
    EXPECT_EQ(mixer.state(), ChannelState::Empty);
    EXPECT_EQ(mixer.current(), nullptr);
    std::vector<std::string> calls;
    for (auto& c : recorder.calls()) calls.push_back(c["call"]);
    // Four calls were made but three are recorded, because the second release found an empty
    // channel.
    EXPECT_EQ(calls, (std::vector<std::string>{"audio.play", "audio.stop", "audio.release"}));
    EXPECT_EQ(recorder.calls()[0]["file"], "ten.wav");
}
