/*
 * Runs the app in an SDL window, turning mouse and keyboard into touches, keys and typed text.
 * open has to succeed before the window is used. Each round of wait pumps events, runs due work,
 * presents the screen if its signature changed, then sleeps until the next timer, input or post;
 * idle and runInteractive are loops around it. drawWindow brings the texture up to date and copies
 * it to the back buffer, which presentIfChanged shows and snapshot reads first.
 */
#include "platform/host/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <functional>

#include "platform/display/TreeSignature.h"
#include "platform/host/LibSdl.h"
#include "platform/media/SdlMixer.h"

namespace platform {

namespace {
constexpr int kMouseTouchId = 1;
// Shift held with the mouse down puts a second finger on the screen, mirrored
// around the window's centre, until Shift or the mouse is released.
constexpr int kSecondTouchId = 2;
const Color kBackground{0, 0, 0, 1};
// Longest sleep with nothing due; input and posts wake the host earlier.
constexpr double kMaxSleepMs = 1000;
}  // namespace

// Gives a message when the driver draws nowhere, unless that very driver was asked for. "dummy"
// with no request is a problem, "dummy" when "dummy" was requested is not. A null driver counts as
// having no name.
std::optional<std::string> invisibleDriverProblem(const char* driver, const char* requested) {
    const std::string name = driver ? driver : "";
    const bool invisible = name.empty() || name == "offscreen" || name == "dummy";
    if (!invisible || (requested && name == requested)) return std::nullopt;
    return "no display to open a window on" + (name.empty() ? std::string() : " (only SDL's \"" + name + "\" driver)");
}

DesktopHost::DesktopHost(SystemConfig config)
    : system_(std::make_unique<System>(std::move(config), std::make_unique<RealClock>())),
      renderer_(std::make_unique<Renderer>(system_->pangoTextEngine())) {}

DesktopHost::~DesktopHost() {
    // Goes first because it was built on the text engine that system_ provides.
    renderer_.reset();
    system_.reset();  // the app's objects go before the window they draw in
    if (texture_) libsdl().SDL_DestroyTexture(texture_);
    if (sdl_) libsdl().SDL_DestroyRenderer(sdl_);
    if (window_) libsdl().SDL_DestroyWindow(window_);
    // Where open fails after SDL_Init but before it has a window, it quits SDL itself, so only an
    // existing window calls for it here.
    if (window_) libsdl().SDL_Quit();
}

bool DesktopHost::open(std::string& error) {
    if (!libsdl().error.empty()) {
        error = "cannot open a window: " + libsdl().error;
        return false;
    }
    if (libsdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + libsdl().SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that draw nowhere: a window no one can see
    // would run until killed. Only a driver chosen on purpose (SDL_VIDEODRIVER) may be one.
    if (auto problem = invisibleDriverProblem(libsdl().SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
        error = *problem;
        libsdl().SDL_Quit();
        return false;
    }
    const DeviceInfo& d = system_->device();
    double pixelH = system_->stage().contentHeight() * d.pixelScale;
    // Shrinks a tall window but never enlarges one. Content 640 high at pixelScale 2 needs 1280
    // pixels; were the limit 960, the scale would be 0.75, and the width shrinks by the same
    // factor.
    windowScale_ = std::min(1.0, kMaxWindowHeight / pixelH);
    int w = static_cast<int>(std::lround(system_->stage().contentWidth() * d.pixelScale * windowScale_));
    int h = static_cast<int>(std::lround(pixelH * windowScale_));
    window_ = libsdl().SDL_CreateWindow("Valdoria Guide", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("cannot open a window: ") + libsdl().SDL_GetError();
        libsdl().SDL_Quit();
        return false;
    }
    sdl_ = libsdl().SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        error = std::string("cannot draw in the window: ") + libsdl().SDL_GetError();
        // The window stays for the destructor, which destroys it and quits SDL.
        return false;
    }
    // SDL reads this hint when a texture is created, so it must be set before drawWindow makes
    // one.
    libsdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    libsdl().SDL_StartTextInput();
    // Work posted from a worker thread wakes the host from its wait on the window's events.
    system_->loop().setWakeHook([] {
        SDL_Event wake{};
        // pumpEvents has no case for this type: the event only has to end the wait.
        wake.type = SDL_USEREVENT;
        libsdl().SDL_PushEvent(&wake);
    });
    // Sound where the machine has it; without a device the channel follows the clock silently.
    auto mixer = std::make_unique<SdlMixer>();
    std::string audioError;
    if (mixer->open(audioError)) {
        system_->useAudio(std::move(mixer));
    } else {
        std::cerr << "no audio device (" << audioError << "): the commentary plays silently\n";
    }
    return true;
}

Point DesktopHost::toContent(int wx, int wy) const {
    int w = 1, h = 1;
    libsdl().SDL_GetWindowSize(window_, &w, &h);
    // Uses the window's current size, so it holds after a resize: in a window 400 wide showing 320
    // units, 100 becomes 80. The lower limit of 1 avoids dividing by a zero size.
    return {wx * system_->stage().contentWidth() / std::max(1, w), wy * system_->stage().contentHeight() / std::max(1, h)};
}

// Sizes the window to the content, keeping the windowScale_ that open chose.
void DesktopHost::fitWindow() {
    const DeviceInfo& d = system_->device();
    int w = static_cast<int>(std::lround(system_->stage().contentWidth() * d.pixelScale * windowScale_));
    int h = static_cast<int>(std::lround(system_->stage().contentHeight() * d.pixelScale * windowScale_));
    libsdl().SDL_SetWindowSize(window_, w, h);
}

void DesktopHost::secondFinger(TouchPhase phase, double now) {
    Stage& stage = system_->stage();
    secondDown_ = phase != TouchPhase::Ended;
    // Mirrors mouse_, so callers must update it first: on 320 x 480 content, a mouse at (100, 100)
    // puts this finger at (220, 380).
    stage.dispatchTouch(phase, stage.contentWidth() - mouse_.x, stage.contentHeight() - mouse_.y, kSecondTouchId, now);
}

void DesktopHost::pumpEvents() {
    SDL_Event e;
    Stage& stage = system_->stage();
    // Read once, so all events drained in this call carry the same time.
    double now = system_->clock().nowMs();
    while (libsdl().SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                system_->runtime().system.emit(SystemEvent{SystemEventType::ApplicationExit, ""});
                // The rest of the queue is still handled; wait looks at stopped_ at the end of its
                // round.
                stopped_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouse_ = toContent(e.button.x, e.button.y);
                    mouseDown_ = true;
                    stage.dispatchTouch(TouchPhase::Began, mouse_.x, mouse_.y, kMouseTouchId, now);
                    if (libsdl().SDL_GetModState() & KMOD_SHIFT) secondFinger(TouchPhase::Began, now);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    mouse_ = toContent(e.motion.x, e.motion.y);
                    stage.dispatchTouch(TouchPhase::Moved, mouse_.x, mouse_.y, kMouseTouchId, now);
                    if (secondDown_) secondFinger(TouchPhase::Moved, now);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen by this window is ignored, so no touch ends that
                // never began.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouse_ = toContent(e.button.x, e.button.y);
                    mouseDown_ = false;
                    if (secondDown_) secondFinger(TouchPhase::Ended, now);
                    stage.dispatchTouch(TouchPhase::Ended, mouse_.x, mouse_.y, kMouseTouchId, now);
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    system_->runtime().key.emitUntilHandled(KeyEvent{"back", KeyPhase::Down});
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    system_->native().pressReturn();
                } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    system_->native().deleteBackward();
                } else if (e.key.keysym.sym == SDLK_r && (e.key.keysym.mod & KMOD_CTRL)) {
                    system_->rotate();
                    fitWindow();
                } else if ((e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT) && mouseDown_ &&
                           !secondDown_) {
                    // Holding a key repeats its down event; the test of secondDown_ keeps that
                    // from beginning the finger again.
                    secondFinger(TouchPhase::Began, now);
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    system_->runtime().key.emitUntilHandled(KeyEvent{"back", KeyPhase::Up});
                } else if ((e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT) && secondDown_) {
                    secondFinger(TouchPhase::Ended, now);
                }
                break;
            case SDL_TEXTINPUT:
                system_->native().typeText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // A resize by the user changes the content size, not the scale: at pixelScale
                    // 2 and windowScale_ 0.75, a window 480 wide holds 320 units.
                    double scale = system_->device().pixelScale * windowScale_;
                    double cw = e.window.data1 / scale, ch = e.window.data2 / scale;
                    // The margin absorbs small differences, such as those from rounding to whole
                    // pixels in fitWindow, which would otherwise cause another layout.
                    if (std::abs(cw - stage.contentWidth()) > 0.5 || std::abs(ch - stage.contentHeight()) > 0.5) {
                        system_->resizeContent(cw, ch);
                    }
                }
                // Set for every window event, not just size changes, because the window may have
                // lost its picture while the tree stayed the same.
                exposed_ = true;
                break;
            default:
                break;
        }
    }
}

void DesktopHost::drawWindow() {
    double scale = system_->device().pixelScale;
    // The frame has the device's full density, without windowScale_; SDL_RenderCopy below scales
    // it to the window.
    int w = static_cast<int>(std::lround(system_->stage().contentWidth() * scale));
    int h = static_cast<int>(std::lround(system_->stage().contentHeight() * scale));
    // The renderer keeps the frame and redraws only what changed; the texture
    // takes only those pixels, unless it is new.
    const Frame& frame = renderer_->update(system_->stage(), w, h, scale, kBackground);
    // Remembers what this frame shows, so presentIfChanged can skip the next one if nothing
    // changes.
    drawnSignature_ = screenSignature();
    exposed_ = false;
    bool newTexture = !texture_ || textureW_ != w || textureH_ != h;
    if (newTexture) {
        if (texture_) libsdl().SDL_DestroyTexture(texture_);
        texture_ = libsdl().SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureW_ = w;
        textureH_ = h;
        libsdl().SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride);
    } else {
        for (const PixelBox& b : renderer_->lastDamage()) {
            SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            // Points at the box's first pixel, at 4 bytes a pixel: with stride 1280, a box at x0
            // 10, y0 2 starts at byte 2 * 1280 + 40 = 2600. The full stride then leads from row to
            // row.
            libsdl().SDL_UpdateTexture(texture_, &r, frame.data() + static_cast<size_t>(b.y0) * frame.stride + b.x0 * 4,
                              frame.stride);
        }
    }
    // The whole texture is copied even after a small change, because SDL does not keep the back
    // buffer's contents after a present.
    libsdl().SDL_RenderClear(sdl_);
    libsdl().SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
}

std::uint64_t DesktopHost::screenSignature() {
    std::uint64_t sig = treeSignature(system_->stage().root());
    // The size and density the tree is drawn at belong to the picture too.
    for (double v : {system_->stage().contentWidth(), system_->stage().contentHeight(), system_->device().pixelScale}) {
        // Multiplying at each step makes the order count, so swapping width and height, as a
        // rotation does, is not lost.
        sig = sig * 31 + std::hash<double>{}(v);
    }
    return sig;
}

void DesktopHost::presentIfChanged() {
    // drawnSignature_ is empty until the first drawing, so the first call always draws.
    if (!exposed_ && drawnSignature_ && *drawnSignature_ == screenSignature()) return;
    drawWindow();
    libsdl().SDL_RenderPresent(sdl_);
}

void DesktopHost::wait(double ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    // The test comes last, so even wait(0) handles events, runs due work and presents once.
    do {
        pumpEvents();
        system_->loop().runDue();
        presentIfChanged();
        // In a do loop, continue jumps to the condition, so a steady stream of posts cannot hold
        // wait past its end or past a stop.
        if (system_->loop().hasPosted()) continue;
        // Sleep on the window's events until the next timer (or frame, while
        // something listens to frames) is due; input and posts wake it earlier.
        auto next = system_->loop().nextWake();
        double nap = next ? *next - system_->clock().nowMs() : kMaxSleepMs;
        double left = std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count();
        // Something overdue gives a negative nap, which becomes 0, and the next round starts
        // without sleeping.
        nap = std::clamp(std::min(nap, left), 0.0, kMaxSleepMs);
        // SDL waits in whole milliseconds: a shorter nap waits on the post queue alone.
        if (nap >= 1) {
            // Rounds up, since 16.2 ms cut to 16 would wake just before the timer and go round
            // again for nothing. The null event leaves what arrived in the queue for pumpEvents.
            libsdl().SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(nap)));
        } else if (nap > 0) {
            system_->loop().waitForPost(nap);
        }
    } while (!stopped_ && std::chrono::steady_clock::now() < end);
}

// Waits until nothing animates and no work is in flight. True also when the host was stopped;
// false when it is still busy after kMaxIdleMs.
bool DesktopHost::idle() {
    auto start = std::chrono::steady_clock::now();
    constexpr double kMaxIdleMs = 60000;
    while (!stopped_) {
        // Waiting comes before the first check, so work that is already due runs and can start
        // animations or jobs before they are looked for.
        wait(EventLoop::kFrameIntervalMs);
        EventLoop& loop = system_->loop();
        bool busy = system_->animating() || loop.workInFlight() > 0;
        if (!busy) return true;
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > kMaxIdleMs)
            return false;
    }
    return true;
}

bool DesktopHost::snapshot(const std::string& path, std::string& error) {
    // Read back what the window is about to show: the back buffer is only defined
    // until it is presented.
    drawWindow();
    int w = 0, h = 0;
    // The picture has the size of the window's output, which can be smaller than the frame the
    // renderer drew.
    libsdl().SDL_GetRendererOutputSize(sdl_, &w, &h);
    Frame frame(w, h);
    if (libsdl().SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), frame.stride) != 0) {
        error = std::string("cannot read the window: ") + libsdl().SDL_GetError();
        return false;
    }
    // drawWindow has already recorded this screen as drawn, so presentIfChanged would not show it
    // later by itself.
    libsdl().SDL_RenderPresent(sdl_);
    if (!frame.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The time given to wait does not limit the session; stopped_ ends both loops.
void DesktopHost::runInteractive() {
    while (!stopped_) wait(kMaxSleepMs);
}

}  // namespace platform
