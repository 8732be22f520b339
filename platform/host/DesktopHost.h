#pragma once
// The host for people: an SDL2 window on the real clock. The mouse is the
// finger, Escape the hardware back key, R turns the device, and resizing the
// window resizes the content.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/HostControl.h"
#include "platform/host/System.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Why a window on SDL's video driver (its name, or null) would be seen by no one, when the
// driver is one that draws nowhere and was not asked for by name (requested, or null).
std::optional<std::string> invisibleDriverProblem(const char* driver, const char* requested);

class DesktopHost : public HostControl {
public:
    // The window shows the device's pixels scaled to fit this height.
    static constexpr int kMaxWindowHeight = 900;

    explicit DesktopHost(SystemConfig config);
    ~DesktopHost() override;

    // False with a reason when no window can be opened (no display).
    bool open(std::string& error);
    // Runs until the window closes or the app exits.
    void runInteractive();

    System& system() override { return *system_; }
    void wait(double ms) override;
    bool idle() override;
    bool snapshot(const std::string& path, std::string& error) override;
    bool stopped() const override { return stopped_; }
    void stop() override { stopped_ = true; }

private:
    void pumpEvents();
    void drawWindow();  // the frame into the back buffer
    // Draws and presents when the screen would look different from what was last drawn.
    void presentIfChanged();
    std::uint64_t screenSignature();
    void fitWindow();
    Point toContent(int wx, int wy) const;

    std::unique_ptr<System> system_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    double windowScale_ = 1;
    // The second finger (Shift with the mouse down), at the mouse's mirror image.
    void secondFinger(TouchPhase phase, double now);
    bool mouseDown_ = false;
    std::optional<std::uint64_t> drawnSignature_;
    bool exposed_ = true;  // the window asked to be drawn again (shown, resized)
    bool secondDown_ = false;
    Point mouse_;
    bool stopped_ = false;
};

}  // namespace platform
