// The desktop front end: an SDL2 window with an OpenGL 3.3 core context that shows a world (the
// OpenGL renderer, then the UI through Dear ImGui), feeds it keyboard, mouse and gamepad input
// as the touch kit's axes, buttons and keys, and plays its sounds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputSource.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/ui/imgui/ImGuiCanvas.hpp"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

class SdlAudio;
class World;

class FrontEnd : public InputSource {
  public:
    struct Settings {
        int width = 1280;  // window points
        int height = 720;
        bool hidden = false;  // tests and benchmarks draw without showing the window
        bool vsync = true;
        bool audio = true;
        std::string title = "Dino Rampage";
    };

    FrontEnd();
    ~FrontEnd() override;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Whether a display can be opened at all (an X11 or Wayland session is named).
    static bool DisplayPresent();
    // False with a reason when the window, the context or a back end cannot start.
    bool Open(const Settings& settings, std::string& error);
    // How many windows this process has created (a refused launch creates none).
    static int windowsCreated() { return windowsCreated_; }

    // Becomes the world's input source; the world's screen keeps the game's 1280x720 canvas,
    // which the window shows scaled to fit.
    void Attach(World& world);
    void Detach(World& world);

    // Takes the window's pending events; false once the player closed the window.
    bool HandleEvents(World& world);
    // One event, as HandleEvents takes it (tests push their own).
    bool HandleEvent(World& world, const SDL_Event& e);
    // Draws the world and its UI and shows them; with `capture`, the frame's pixels (RGB, rows
    // from the top, drawable size) are read back before they are shown.
    void Render(World& world, std::vector<uint8_t>* capture = nullptr, int* width = nullptr,
                int* height = nullptr);

    // With `measure` on, each frame waits for the renderer between its parts to time them
    // (benchmarks): milliseconds of the scene, the UI and the swap of the last frame.
    bool measure = false;
    struct Timings {
        double sceneMs = 0, uiMs = 0, swapMs = 0;
    };
    const Timings& timings() const { return timings_; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    void Sample(InputSnapshot& out) override;

    // Canvas units (origin bottom-left) to window points and back, as the window is now.
    ImGuiCanvas::Mapping CanvasMapping() const;
    glm::ivec2 drawableSize() const;
    SDL_Window* window() const { return window_; }
    GlRenderer& renderer() { return *renderer_; }
    ImGuiCanvas& canvas() { return *canvas_; }
    SdlAudio* audio() const { return audio_.get(); }
    // Seconds of a steady clock, for the loop's pacing.
    static double Now();

  private:
    void KeyEdge(World& world, int scancode, bool down);
    void PadButton(World& world, int button, bool down);

    SDL_Window* window_ = nullptr;
    static inline int windowsCreated_ = 0;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the window's place before it went fullscreen
    Timings timings_;
    // Freed before the context they hold objects in.
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
    std::unique_ptr<ImGuiCanvas> canvas_ = std::make_unique<ImGuiCanvas>();
    std::unique_ptr<SdlAudio> audio_;
    _SDL_GameController* pad_ = nullptr;
    // Held and tapped-since-the-last-sample scancodes (a tap shorter than a frame still shows).
    std::array<bool, 512> held_{}, tapped_{};
    std::array<bool, 32> padHeld_{}, padTapped_{};
    // The quitting back key's chord (Ctrl+Q): held, and pressed since the last sample.
    bool quitHeld_ = false, quitTapped_ = false;
};

}  // namespace platform
