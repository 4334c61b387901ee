#include "platform/window/FrontEnd.hpp"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/sdl/SdlAudio.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/gl/GlFunctions.hpp"

namespace platform {
namespace {

// The game's key for an SDL scancode; Key::Count for one it does not know.
Key KeyOf(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            // A desktop player's Escape pauses and backs out; the phone's back key, which
            // quits, is Ctrl+Q (HandleEvent).
            return Key::Backspace;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Count;
    }
}

// A gamepad button stands for the key that does the same on a keyboard.
Key PadKey(int button) {
    // The d-pad has no key here and falls to Key::Count; Sample reads it as axis values instead.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Backspace;  // back from a panel; Back is the phone's back key
        case SDL_CONTROLLER_BUTTON_X:
            return Key::J;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::R;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::LeftShift;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::Q;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::P;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        default:
            return Key::Count;
    }
}

void* GlLookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

FrontEnd::FrontEnd() = default;

// Each handle is tested because Open can stop half way and leave the later ones unset. Teardown
// runs opposite to creation: the GL objects go before the context, the context before the window,
// and the video subsystem last.
FrontEnd::~FrontEnd() {
    audio_.reset();
    if (pad_) SDL_GameControllerClose(pad_);
    // The UI and renderer free their GL objects while the context is still there.
    canvas_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// A variable that is set but empty counts as no display.
bool FrontEnd::DisplayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Seconds from an arbitrary start, so only the difference between two calls means anything.
double FrontEnd::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool FrontEnd::Open(const Settings& s, std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game's own quit path handles signals
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               s.width, s.height, flags);
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    ++windowsCreated_;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0 && s.vsync)
        Log::Warning(std::string("Window: no vsync (") + SDL_GetError() + ").");
    const char* missing = nullptr;
    if (!gl::Load(&GlLookup, &missing)) {
        error = std::string("OpenGL entry point missing: ") + (missing ? missing : "?");
        return false;
    }
    if (!renderer_->Init(error) || !canvas_->Init(window_, context_, error)) return false;
    if (s.audio) {
        audio_ = std::make_unique<SdlAudio>();
        if (!audio_->Open()) audio_.reset();
    }
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    return true;
}

// The input module is given this object's own address, so Detach must be called before this object
// is destroyed if the world lives on.
void FrontEnd::Attach(World& world) {
    world.Module<InputModule>().SetSource(this);
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// Clears the source only if it is still this object, so another source set in the meantime stays
// in place.
void FrontEnd::Detach(World& world) {
    if (auto* input = world.FindModule<InputModule>(); input && input->source() == this)
        input->SetSource(nullptr);
}

// Fits the canvas into the window at one scale and centres it, leaving equal bars on the longer
// side. A 1280x720 canvas in a 1600x1000 window gets scale min(1.25, 1.39) = 1.25 and offset (0,
// 50). The units are window points, as in SDL's mouse events, not pixels.
ImGuiCanvas::Mapping FrontEnd::CanvasMapping() const {
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    const float cw = static_cast<float>(Screen::width()), ch = static_cast<float>(Screen::height());
    ImGuiCanvas::Mapping m;
    m.scale = std::min(static_cast<float>(w) / cw, static_cast<float>(h) / ch);
    m.offset = {(static_cast<float>(w) - cw * m.scale) * 0.5f,
                (static_cast<float>(h) - ch * m.scale) * 0.5f};
    m.canvasWidth = cw;
    m.canvasHeight = ch;
    return m;
}

// Size in pixels, which on a high-DPI display can be larger than the window's size in points.
glm::ivec2 FrontEnd::drawableSize() const {
    int w = 1, h = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void FrontEnd::ToggleFullscreen() {
    if (!window_) return;
    // Without a window manager nobody resizes the window for a fullscreen switch while SDL
    // reports the new size, and the canvas would be laid out for a size the window does not
    // have: the window is given the size itself, the display's going in, its own coming out.
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0 &&
            display.w > 0 && display.h > 0) {
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_SetWindowPosition(window_, display.x, display.y);
        }
    }
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: fullscreen switch failed (") + SDL_GetError() + ").");
        fullscreen_ = !fullscreen_;
    }
    if (!fullscreen_ && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

// held_ is the key's present state, while tapped_ remembers a press until the next Sample even if
// the release comes first. Both are recorded for scancodes without a Key too; only the canvas call
// needs one.
void FrontEnd::KeyEdge(World& world, int sc, bool down) {
    if (sc < 0 || sc >= static_cast<int>(held_.size())) return;
    if (down && held_[static_cast<size_t>(sc)]) return;  // key repeat
    held_[static_cast<size_t>(sc)] = down;
    if (down) tapped_[static_cast<size_t>(sc)] = true;
    const Key key = KeyOf(sc);
    if (key == Key::Count) return;
    if (down)
        canvas_->KeyDown(world, key);
    else
        canvas_->KeyUp(world, key);
}

void FrontEnd::PadButton(World& world, int button, bool down) {
    if (button < 0 || button >= static_cast<int>(padHeld_.size())) return;
    padHeld_[static_cast<size_t>(button)] = down;
    if (down) padTapped_[static_cast<size_t>(button)] = true;
    const Key key = PadKey(button);
    if (key == Key::Count) return;
    if (down)
        canvas_->KeyDown(world, key);
    else
        canvas_->KeyUp(world, key);
}

bool FrontEnd::HandleEvent(World& world, const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiCanvas::Mapping m = CanvasMapping();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go elsewhere never report their release here.
                for (size_t sc = 0; sc < held_.size(); ++sc)
                    if (held_[sc]) KeyEdge(world, static_cast<int>(sc), false);
                quitHeld_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const int sc = e.key.keysym.scancode;
            if (down && !e.key.repeat &&
                (sc == SDL_SCANCODE_F11 ||
                 (sc == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
                break;
            }
            if (down && !e.key.repeat && sc == SDL_SCANCODE_F3) {
                Debug::SetEnabled(!Debug::enabled());
                break;
            }
            // Ctrl+Q is the phone's back key; neither press nor release reaches Q (the radar).
            if (sc == SDL_SCANCODE_Q && (down ? (e.key.keysym.mod & KMOD_CTRL) != 0 : quitHeld_)) {
                if (down && !e.key.repeat) quitTapped_ = true;
                quitHeld_ = down;
                break;
            }
            if (!e.key.repeat) KeyEdge(world, sc, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                canvas_->PointerDown(world, m.ToCanvas({static_cast<float>(e.button.x),
                                                        static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                canvas_->PointerUp(world, m.ToCanvas({static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                canvas_->PointerMove(world, m.ToCanvas({static_cast<float>(e.motion.x),
                                                        static_cast<float>(e.motion.y)}));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padHeld_.fill(false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(world, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
    return true;
}

// Keeps draining the queue after a quit event, so later events are still handled; one false result
// is enough to return false.
bool FrontEnd::HandleEvents(World& world) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e))
        if (!HandleEvent(world, e)) open = false;
    return open;
}

void FrontEnd::Sample(InputSnapshot& out) {
    auto on = [&](int sc) {
        return held_[static_cast<size_t>(sc)] || tapped_[static_cast<size_t>(sc)];
    };
    auto pad = [&](int b) {
        return padHeld_[static_cast<size_t>(b)] || padTapped_[static_cast<size_t>(b)];
    };
    float h = static_cast<float>((on(SDL_SCANCODE_D) || on(SDL_SCANCODE_RIGHT)) -
                                 (on(SDL_SCANCODE_A) || on(SDL_SCANCODE_LEFT)));
    float v = static_cast<float>((on(SDL_SCANCODE_W) || on(SDL_SCANCODE_UP)) -
                                 (on(SDL_SCANCODE_S) || on(SDL_SCANCODE_DOWN)));
    if (pad_) {
        const float x = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
        const float y = -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f;
        if (std::hypot(x, y) > 0.2f) {
            h = x;
            v = y;
        }
        if (pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) h = -1.f;
        if (pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) h = 1.f;
        if (pad(SDL_CONTROLLER_BUTTON_DPAD_UP)) v = 1.f;
        if (pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v = -1.f;
    }
    out.SetAxis("Horizontal", h);
    out.SetAxis("Vertical", v);
    out.SetButton("Jump", on(SDL_SCANCODE_SPACE) || pad(SDL_CONTROLLER_BUTTON_A));
    for (int sc = 0; sc < static_cast<int>(held_.size()); ++sc)
        if (on(sc))
            if (const Key k = KeyOf(sc); k != Key::Count) out.SetKey(k, true);
    for (int b = 0; b < static_cast<int>(padHeld_.size()); ++b)
        if (pad(b))
            if (const Key k = PadKey(b); k != Key::Count) out.SetKey(k, true);
    if (quitHeld_ || quitTapped_) out.SetKey(Key::Escape, true);
    quitTapped_ = false;
    // The on-screen stick and buttons, while the pointer holds one, win over the keys.
    canvas_->Sample(out);
    tapped_.fill(false);
    padTapped_.fill(false);
}

// Draws one frame and shows it. If capture is given, it receives the whole drawable as tightly
// packed RGB, top row first, bars included.
void FrontEnd::Render(World& world, std::vector<uint8_t>* capture, int* width, int* height) {
    if (!window_) return;
    const glm::ivec2 size = drawableSize();
    const ImGuiCanvas::Mapping m = CanvasMapping();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Pixels per window point, which turns the mapping into a GL viewport. At 2 pixels per point,
    // the 1600x1000 window above gives a viewport of 3200x1800 at (0, 100). GL counts y from the
    // bottom, but the bars are equal, so the same offset serves.
    const float px = static_cast<float>(size.x) / static_cast<float>(std::max(ww, 1));
    GlRenderer::Viewport vp;
    vp.x = static_cast<int>(std::lround(m.offset.x * px));
    vp.y = static_cast<int>(std::lround(m.offset.y * px));
    vp.width = static_cast<int>(std::lround(static_cast<float>(Screen::width()) * m.scale * px));
    vp.height = static_cast<int>(std::lround(static_cast<float>(Screen::height()) * m.scale * px));
    if (vp.width < size.x || vp.height < size.y) {
        // Bars outside the game's canvas when the window's shape differs.
        gl::Viewport(0, 0, size.x, size.y);
        gl::ClearColor(0.f, 0.f, 0.f, 1.f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    const double start = Now();
    renderer_->Render(world, vp);
    // GL queues its work, so without waiting here the clock would measure submission rather than
    // drawing.
    if (measure) gl::Finish();
    const double scene = Now();
    // The UI gets the full drawable because its mapping already contains the bar offset; keeping
    // vp would apply that twice.
    gl::Viewport(0, 0, size.x, size.y);
    canvas_->Draw(world, m);
    if (measure) gl::Finish();
    const double ui = Now();
    if (audio_) audio_->Update(world);
    if (capture) {
        capture->assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3, 0);
        std::vector<uint8_t> rows(capture->size());
        // The default alignment of 4 pads rows: at width 1366 a row is 4098 bytes and would be
        // written as 4100, overrunning the buffer.
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        // The read has to come before the swap, after which the back buffer's contents are
        // undefined.
        gl::ReadBuffer(GL_BACK);
        gl::ReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        const size_t row = static_cast<size_t>(size.x) * 3;
        // GL returns the bottom row first, so rows are copied in reverse: at height 720, output
        // row 0 comes from row 719.
        for (int y = 0; y < size.y; ++y)
            std::copy_n(
                rows.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<size_t>(size.y - 1 - y)),
                row, capture->begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
        if (width) *width = size.x;
        if (height) *height = size.y;
    }
    SDL_GL_SwapWindow(window_);
    if (measure) {
        gl::Finish();
        const double end = Now();
        // Milliseconds for the scene, the UI and the rest; the last covers the audio update, any
        // capture and the swap.
        timings_ = {(scene - start) * 1e3, (ui - scene) * 1e3, (end - ui) * 1e3};
    }
}

}  // namespace platform
