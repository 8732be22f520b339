/*
 * Builds the services an app runs on and ties them to one clock, one event loop and one recorder.
 * Construction goes from the base up: event loop and job runner, then text, images and stage, then
 * what draws, moves or reports through them. Later objects are given earlier ones, so a new
 * service belongs after what it uses in the constructor and before it in the destructor. A new
 * size or orientation is written to the device and the stage first and announced afterwards.
 */
#include "platform/host/System.h"

#include <iostream>

#include "platform/media/ClockMixer.h"
#include "platform/render/FontSetup.h"

namespace platform {

System::System(SystemConfig config, std::unique_ptr<Clock> clock)
    : device_(std::move(config.device)),
      folders_(Folders::underRoot(config.dataRoot, config.resourceDir)),
      settings_(std::move(config.settings)),
      clock_(std::move(clock)) {
    // A record file that cannot be opened is reported, and the run goes on without it.
    if (!config.recordFile.empty() && !recorder_.openFile(config.recordFile)) {
        std::cerr << "cannot write the record file " << config.recordFile << "\n";
    }
    std::string fontError;
    // The build ships a scan of the bundled fonts among the resources; the caches folder keeps its own.
    if (!FontSetup::registerBundledFonts(&fontError, folders_.caches / "fonts", folders_.resource / FontSetup::kShippedCacheFolder)) {
        std::cerr << fontError << "\n";
    }

    loop_ = std::make_unique<EventLoop>(*clock_);
    jobs_ = std::make_unique<JobRunner>(*loop_);
    text_ = std::make_unique<PangoTextEngine>();
    images_ = std::make_unique<CairoImageLoader>(folders_.caches / "pictures",
                                                 folders_.resource / DecodedPictureCache::kShippedFolder);
    // A decoded picture is drawn at once; its cache entry is written on the file lane.
    images_->writeCacheEntriesWith([jobs = jobs_.get()](std::function<void()> write) {
        jobs->start(JobRunner::Lane::Files, [write = std::move(write)](JobRunner::Job&) {
            write();
            return std::function<void()>();
        });
    });
    stage_ = std::make_unique<Stage>(device_.contentWidth, device_.contentHeight);
    display_ = std::make_unique<Display>(*stage_, folders_, *text_, *images_);
    display_->setPixelScale(device_.pixelScale);
    transitions_ = std::make_unique<Transitions>(*loop_);
    scenes_ = std::make_unique<SceneManager>(*stage_, *loop_, *transitions_, device_.pixelScale);
    widgets_ = std::make_unique<Widgets>(*display_, *loop_, *transitions_);
    push_ = std::make_unique<PushService>(recorder_);
    analytics_ = std::make_unique<AnalyticsService>(recorder_);
    social_ = std::make_unique<SocialService>(recorder_);
    native_ = std::make_unique<NativeUI>(*display_, *loop_, recorder_);
    http_ = std::make_unique<HttpClient>(*jobs_);
    location_ = std::make_unique<LocationProvider>(*loop_);
    heading_ = std::make_unique<HeadingProvider>(*loop_);
    audio_ = std::make_unique<ClockMixer>(*clock_, recorder_);
    loop_->startFrames();
}

// clock_, recorder_ and device_ are declared before loop_ and not reset here, so they outlive
// everything that is.
System::~System() {
    // Users of the loop and the stage go first, in the reverse of their making.
    audio_.reset();
    heading_.reset();
    location_.reset();
    http_.reset();
    native_.reset();
    social_.reset();
    analytics_.reset();
    push_.reset();
    widgets_.reset();
    scenes_.reset();
    transitions_.reset();
    display_.reset();
    stage_.reset();
    images_.reset();
    text_.reset();
    jobs_.reset();
    loop_.reset();
}

// Carries over only the mix mode, not the stream on the channel. The old mixer is destroyed, so a
// reference taken from audio() earlier must not be used afterwards; null leaves the current mixer
// in place.
void System::useAudio(std::unique_ptr<AudioMixer> mixer) {
    if (!mixer) return;
    mixer->setMixMode(audio_->mixMode());
    audio_ = std::move(mixer);
}

bool System::animating() const {
    return loop_->hasPosted() || transitions_->running() > 0 || loop_->activeHolds() > 0 || scenes_->busy();
}

void System::resizeContent(double width, double height) {
    device_.contentWidth = width;
    device_.contentHeight = height;
    // Adding 0.5 before the cast rounds to the nearest pixel: 320.3 at scale 2 is 640.6, then
    // 641.1, stored as 641.
    device_.pixelWidth = static_cast<int>(width * device_.pixelScale + 0.5);
    device_.pixelHeight = static_cast<int>(height * device_.pixelScale + 0.5);
    stage_->setContentSize(width, height);
    loop_->runtime().resize.emit();
}

void System::rotate() {
    device_ = device_.rotated();
    stage_->setContentSize(device_.contentWidth, device_.contentHeight);
    loop_->runtime().resize.emit();
    loop_->runtime().orientation.emit(OrientationEvent{device_.orientation});
}

}  // namespace platform
