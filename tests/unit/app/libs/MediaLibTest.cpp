/*
 * Follows an audio track through MediaLib: start, pause, stop, play, seek, natural end, flush and
 * failed opening. The fixture writes two short WAV files into a temporary documents folder, and
 * the tests name them by paths relative to it. MediaLib drives a mixer whose position follows a
 * virtual clock, so playback moves only when a test advances that clock. The recorder keeps the
 * audio calls, which lets the tests check their order and number as well as the resulting state.
 */
#include <gtest/gtest.h>

#include "app/libs/mediaLib.h"
#include "platform/core/Clock.h"
#include "platform/core/Recorder.h"
#include "platform/media/ClockMixer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

using namespace valdoria;
using platform::ChannelState;

namespace {

// Members are built in the order they are declared, and each uses earlier ones: folders needs dir,
// mixer needs clock and recorder, media needs mixer and folders. Keep that order.
struct MediaLibFixture : ::testing::Test {
    test_support::TempDir dir;
    platform::Folders folders = platform::Folders::underRoot(dir.path(), dir / "res");
    platform::VirtualClock clock;
    platform::Recorder recorder;
    platform::ClockMixer mixer{clock, recorder};
    MediaLib media{mixer, folders};

    MediaLibFixture() {
        std::filesystem::create_directories(folders.documents / "c1/fr");
        // The lengths are in seconds: 200 outlasts the clock steps of the tests that play a.wav,
        // while 4 lets b.wav end within a 5000 ms step.
        test_support::writeWav(folders.documents / "c1/fr/a.wav", 200, 1000);
        test_support::writeWav(folders.documents / "c1/fr/b.wav", 4);
    }
};

}  // namespace

TEST_F(MediaLibFixture, StartStreamsFromTheStartAndANewTrackReleasesTheFirst) {
    media.startAudioTrack("c1/fr/a.wav");
    clock.advance(5000);
    EXPECT_TRUE(media.isChannelPlaying());
    EXPECT_EQ(media.audioFilePath, "c1/fr/a.wav");
    ASSERT_TRUE(media.getState());
    EXPECT_DOUBLE_EQ(media.getState()->durationSeconds, 200);

    media.startAudioTrack("c1/fr/b.wav");
    EXPECT_EQ(mixer.current()->file().filename(), "b.wav");
    EXPECT_DOUBLE_EQ(mixer.positionMs(), 0);
    std::vector<std::string> calls;
    for (auto& c : recorder.calls()) calls.push_back(c["call"]);
    // The old track is stopped and released before the new one plays, without the caller asking
    // for either.
    EXPECT_EQ(calls, (std::vector<std::string>{"audio.play", "audio.stop", "audio.release", "audio.play"}));
}

TEST_F(MediaLibFixture, PauseNeverResumesAndStopPlaySeekRestartsAtThePosition) {
    media.startAudioTrack("c1/fr/a.wav");
    clock.advance(10000);
    EXPECT_TRUE(media.pauseResumeAudioTrack());
    // The second call returns false and leaves the channel paused, so this method cannot serve as
    // a toggle.
    EXPECT_FALSE(media.pauseResumeAudioTrack());
    EXPECT_EQ(mixer.state(), ChannelState::Paused);
    EXPECT_FALSE(media.isChannelPlaying());

    media.stopAudioTrack();
    media.playAudioTrack();
    media.seekAudioTrack(50000);
    clock.advance(1000);
    EXPECT_TRUE(media.isChannelPlaying());
    // 50000 from the seek plus 1000 on the clock; the 10 seconds played before the pause do not
    // count.
    EXPECT_DOUBLE_EQ(mixer.positionMs(), 51000);
}

TEST_F(MediaLibFixture, AnEndedTrackStaysLoadedUntilFlushed) {
    media.startAudioTrack("c1/fr/b.wav");
    clock.advance(5000);
    // Ending is not unloading: the state and its duration stay readable until the flush.
    EXPECT_TRUE(media.isAudioTrack());
    EXPECT_FALSE(media.isChannelPlaying());
    ASSERT_TRUE(media.getState());
    EXPECT_DOUBLE_EQ(media.getState()->durationSeconds, 4);
    media.flushAudioTrack();
    // Flushing again with nothing loaded does nothing, hence the single release below.
    media.flushAudioTrack();
    EXPECT_FALSE(media.isAudioTrack());
    EXPECT_FALSE(media.getState());
    EXPECT_EQ(recorder.callsOf("audio.release").size(), 1u);
}

TEST_F(MediaLibFixture, ATrackThatCannotBeOpenedLoadsNothing) {
    for (const char* path : {"c1/fr/missing.wav", "../outside.wav", "/etc/passwd", ""}) {
        // Loads a good track first, so a failed start must also drop the one already playing.
        media.startAudioTrack("c1/fr/a.wav");
        media.startAudioTrack(path);
        EXPECT_FALSE(media.isAudioTrack()) << path;
        EXPECT_EQ(mixer.state(), ChannelState::Empty) << path;
        media.stopAudioTrack();
        media.playAudioTrack();
        EXPECT_FALSE(media.isChannelPlaying()) << path;
    }
}
