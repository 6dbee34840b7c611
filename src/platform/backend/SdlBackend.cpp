/*
 * Owns the SDL window and renderer and the services built on them, and turns SDL's events into the
 * game's own. The constructor starts video, opens the window, picks a renderer and then builds the
 * render device, fonts, mixer, audio and debug layer; Release takes them down and also serves a
 * constructor that fails half-way. In a frame, PollEvents offers each event to the debug GUI first
 * and translates what it leaves, and Present draws that GUI on top before the frame is shown.
 * Window changes that call for a new picture set a flag that TakeRedraw reads and clears.
 */
#include "platform/backend/SdlBackend.h"

#include "platform/backend/QuietStderr.h"
#include "platform/ui/DebugGui.h"
#include "platform/log/Log.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Platform
{
    namespace
    {
        // Reads SDL's last error at the moment of the call, so it has to be called before any
        // clean-up that could replace or clear that error.
        std::runtime_error SdlFailure(const std::string& what)
        {
            return std::runtime_error(what + ": " + SDL_GetError());
        }

        // Draws into the window's own pixels, not through an OpenGL texture.
        SDL_Renderer* SoftwareRenderer(SDL_Window* window)
        {
            // The hint has to be set before the renderer asks the window for its surface.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }

        // An OpenGL renderer whose OpenGL draws on the processor.
        bool OnSoftwareGl(SDL_Renderer* renderer)
        {
            SDL_RendererInfo info{};
            // Six letters are compared so that the OpenGL ES drivers, whose names begin the same
            // way, are covered as well.
            if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl")
            {
                return false;
            }
            using GetString = const unsigned char* (*)(unsigned int);
            // Looked up through SDL, so the program need not link to an OpenGL library. It needs a
            // current OpenGL context, which the renderer has made by now.
            const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            constexpr unsigned int GlRenderer = 0x1F01;
            const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
            if (name == nullptr)
            {
                return false;
            }
            std::string lower(reinterpret_cast<const char*>(name));
            // The names below are in lower case. Taking each character as unsigned char matters,
            // since tolower is undefined for negative values.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
            {
                if (lower.find(software) != std::string::npos)
                {
                    return true;
                }
            }
            return false;
        }

        // An X server that offers no direct rendering (no DRI, no NVIDIA GLX, as Xvfb or a
        // remote display): its OpenGL could only draw on the processor, and finding that out
        // through an OpenGL renderer costs the rasteriser's start and its memory.
        bool OnlySoftwareGl(SDL_Window* window)
        {
#if defined(SDL_VIDEO_DRIVER_X11)
            SDL_SysWMinfo wm{};
            // SDL compares this version with its own before it fills the structure, so it must be
            // set first.
            SDL_VERSION(&wm.version);
            if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11 ||
                wm.info.x11.display == nullptr)
            {
                return false;
            }
            // Any one of these extensions is enough to go on and try an accelerated renderer. The
            // output numbers are required by the call and not used.
            for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
            {
                int opcode = 0;
                int event = 0;
                int error = 0;
                if (XQueryExtension(wm.info.x11.display, direct, &opcode, &event, &error))
                {
                    return false;
                }
            }
            return true;
#else
            (void)window;
            return false;
#endif
        }

        // Takes "software", "auto" or the name of an SDL render driver. A named driver gets no
        // fallback: null comes back if it is unknown or does not start, and the constructor
        // throws. With "auto", an accelerated renderer is kept unless its OpenGL turns out to draw
        // on the processor, and the software one takes over in the other cases. The vsync flag is
        // not passed to the software renderer.
        SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& choice, bool vsync)
        {
            const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
            if (choice == "software")
            {
                return SoftwareRenderer(window);
            }
            if (choice != "auto")
            {
                for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
                {
                    SDL_RendererInfo info{};
                    if (SDL_GetRenderDriverInfo(i, &info) == 0 && choice == info.name)
                    {
                        return SDL_CreateRenderer(window, i, sync);
                    }
                }
                // Sets SDL's error by hand, so the exception built from a null result names the
                // wrong choice.
                SDL_SetError("there is no renderer '%s'", choice.c_str());
                return nullptr;
            }
            if (OnlySoftwareGl(window))
            {
                return SoftwareRenderer(window);
            }
            SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
            if (renderer && OnSoftwareGl(renderer))
            {
                // A window can have one renderer at a time, so this one has to go before the
                // software one is created.
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
            return renderer ? renderer : SoftwareRenderer(window);
        }
    }

    SdlBackend::SdlBackend(SdlBackendOptions options)
    {
        // Asks for linear filtering. SDL reads the hint when a texture is created, so it is set
        // before there are any.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Touches reach the game as touches only; the mouse events SDL makes from them are dropped.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        // Holds the result of SDL_Init, where 0 means success. It is declared outside the block so
        // that stderr is back before the check below can throw.
        int started = 0;
        {
            // Display-server libraries that SDL tries in turn write lines of their own.
            QuietStderr quiet;
            started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        if (started != 0)
        {
            throw SdlFailure("there is no display to show the game on");
        }
        // SDL can start on a driver that shows nothing, so a successful start does not yet mean
        // there is a screen.
        if (options.RequireDisplay && !HasDisplay())
        {
            SDL_Quit();
            throw std::runtime_error("there is no display to show the game on");
        }
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.Resizable)
        {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        _window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                   options.Height, flags);
        if (!_window)
        {
            // The exception is built before SDL_Quit, while SDL still has the reason; the same
            // goes for the renderer below.
            const auto error = SdlFailure("Can't open the window");
            SDL_Quit();
            throw error;
        }
        SDL_SetWindowMinimumSize(_window, 180, 320);
        _renderer = CreateRenderer(_window, options.Renderer, options.VSync);
        if (!_renderer)
        {
            const auto error = SdlFailure("Can't create the renderer");
            SDL_DestroyWindow(_window);
            SDL_Quit();
            throw error;
        }
        try
        {
            _device = std::make_unique<SdlRenderDevice>(_renderer);
            _fonts = std::make_shared<TtfFontEngine>(options.FontFolder);
            // The mixer is created even when options.Audio is off; then no device pulls from it.
            _mixer = std::make_shared<AudioMixer>();
            if (options.Audio)
            {
                _audio = std::make_unique<SdlAudioOutput>(_mixer);
            }
            _imgui = std::make_unique<ImGuiLayer>(_window, _renderer);
        }
        catch (...)
        {
            // The destructor does not run for a constructor that throws, so what was built so far
            // is taken down here.
            Release();
            throw;
        }
        // Comes last, so a constructor that failed has installed nothing.
        Fonts::Install(_fonts);
    }

    SdlBackend::~SdlBackend()
    {
        // Takes the fonts out of global reach before Release lets go of them.
        Fonts::Install(nullptr);
        Release();
    }

    // The order matters: the debug layer and the render device were given the renderer, and the
    // audio output closes an SDL device, so they all go before the renderer, the window and SDL
    // itself. Resetting a pointer that was never filled does nothing, which lets the constructor
    // call this at any point of its try block.
    void SdlBackend::Release()
    {
        _imgui.reset();
        _audio.reset();
        _fonts.reset();
        _device.reset();
        SDL_DestroyRenderer(_renderer);
        SDL_DestroyWindow(_window);
        SDL_Quit();
    }

    // Lists what CreateRenderer accepts as a choice. The two fixed names come first, and the
    // search keeps a driver that SDL also calls "software" from appearing twice.
    std::vector<std::string> SdlBackend::RendererNames()
    {
        std::vector<std::string> names{"auto", "software"};
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
        {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 &&
                std::find(names.begin(), names.end(), info.name) == names.end())
            {
                names.emplace_back(info.name);
            }
        }
        return names;
    }

    // Gives the name of the driver in use, which may differ from the option, as "auto" is resolved
    // to a real one. It is empty if SDL can't tell.
    std::string SdlBackend::RendererName() const
    {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(_renderer, &info) == 0 ? info.name : "";
    }

    // The two names are SDL's video drivers that run without showing a window.
    bool SdlBackend::HasDisplay() const
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        return name != "dummy" && name != "offscreen";
    }

    void SdlBackend::SetWindowSize(int width, int height)
    {
        SDL_SetWindowSize(_window, width, height);
    }

    bool SdlBackend::OpenUrl(const std::string& url)
    {
        return SDL_OpenURL(url.c_str()) == 0;
    }

    bool SdlBackend::SetClipboardText(const std::string& text)
    {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

    // Goes from window points to renderer pixels and from there, through the letterbox, to design
    // coordinates. With a window of 360 by 640 points and an output of 720 by 1280 pixels both
    // factors are 2, so the point (100, 50) becomes the pixel (200, 100). Both sizes are asked for
    // anew on each call, so a resize needs no extra step here.
    Vector2 SdlBackend::ToDesign(float windowX, float windowY) const
    {
        // Window points to renderer pixels (they differ on high-density screens).
        int pointsW = 0;
        int pointsH = 0;
        SDL_GetWindowSize(_window, &pointsW, &pointsH);
        int pixelsW = 0;
        int pixelsH = 0;
        SDL_GetRendererOutputSize(_renderer, &pixelsW, &pixelsH);
        // A window without width or height gets the factor 1 instead of a division by zero.
        const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / pointsW : 1.0f;
        const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / pointsH : 1.0f;
        return Letterbox::Fit(pixelsW, pixelsH).WindowToDesign({windowX * sx, windowY * sy});
    }

    // Gives each touching finger a small number that stays the same from press to release. Numbers
    // start at 1, because Translate uses 0 for the mouse. A new finger gets one more than the
    // highest number in use: with 1 and 2 down the next is 3, and it is still 3 if 1 has been
    // lifted meanwhile. Once all fingers are up, counting starts at 1 again.
    int SdlBackend::FingerId(SDL_FingerID finger, bool release)
    {
        auto it = _fingers.find(finger);
        int id = 0;
        if (it == _fingers.end())
        {
            id = 1;
            for (const auto& [key, used] : _fingers)
            {
                id = std::max(id, used + 1);
            }
            it = _fingers.emplace(finger, id).first;
        }
        // The number is read before the entry is erased, as erasing makes the iterator invalid.
        // The release event thus carries the same number as the press.
        id = it->second;
        if (release)
        {
            _fingers.erase(it);
        }
        return id;
    }

    // Returns nothing for events the game has no use for. It is not const: it keeps track of
    // minimising and of the fingers that are down.
    std::optional<WindowEvent> SdlBackend::Translate(const SDL_Event& event)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            return WindowEvent{WindowEventType::Quit};
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowEvent{WindowEventType::Background};
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowEvent{WindowEventType::Foreground};
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                return WindowEvent{WindowEventType::FocusGained};
            case SDL_WINDOWEVENT_FOCUS_LOST:
                return WindowEvent{WindowEventType::FocusLost};
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimized = true;
                return WindowEvent{WindowEventType::Background};
            case SDL_WINDOWEVENT_RESTORED:
                // SDL also reports a restore when a maximised window goes back to its normal size.
                // Only a restore after a minimise becomes Foreground, so it always answers an
                // earlier Background.
                if (!_minimized)
                {
                    return std::nullopt;
                }
                _minimized = false;
                return WindowEvent{WindowEventType::Foreground};
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                return WindowEvent{WindowEventType::Resized};
            default:
                return std::nullopt;
            }
        case SDL_KEYDOWN:
            // A held key repeats; without this check, holding Escape would send Back again and
            // again.
            if (event.key.repeat)
            {
                return std::nullopt;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            {
                return WindowEvent{WindowEventType::Back};
            }
            if (event.key.keysym.sym == SDLK_F1)
            {
                return WindowEvent{WindowEventType::ToggleDebugGui};
            }
            return std::nullopt;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL made from a touch are left out, as the finger events below
            // already report that touch. ImGuiLayer still gets them, since it sees each event
            // before this method does.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            {
                return std::nullopt;
            }
            return WindowEvent{event.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                                 : WindowEventType::PointerUp,
                               0, ToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y))};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
            {
                return std::nullopt;
            }
            return WindowEvent{WindowEventType::PointerMove, 0,
                               ToDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // SDL gives finger positions as shares of the window, from 0 to 1, while ToDesign
            // expects points: 0.5 in a window 360 points wide is 180.
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            const WindowEventType type = event.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                                         : event.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                                      : WindowEventType::PointerMove;
            return WindowEvent{type, FingerId(event.tfinger.fingerId, event.type == SDL_FINGERUP),
                               ToDesign(event.tfinger.x * w, event.tfinger.y * h)};
        }
        default:
            return std::nullopt;
        }
    }

    // Empties SDL's queue and returns the events for the game in the order they came.
    std::vector<WindowEvent> SdlBackend::PollEvents()
    {
        std::vector<WindowEvent> events;
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            // This check stands before the debug GUI and the translation, so the flag is set even
            // for events that give the game nothing, such as an exposed window.
            if (event.type == SDL_WINDOWEVENT)
            {
                switch (event.window.event)
                {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    _redraw = true;
                    break;
                default:
                    break;
                }
            }
            // What the GUI claims never reaches the game. ProcessEvent claims mouse, finger, key
            // and text events at most, so quit and window events get through.
            if (_imgui->ProcessEvent(event))
            {
                continue;
            }
            if (auto translated = Translate(event))
            {
                // The GUI is switched here, and the event is still passed on to the caller.
                if (translated->Type == WindowEventType::ToggleDebugGui)
                {
                    DebugGui::SetOpen(!DebugGui::IsOpen());
                }
                events.push_back(*translated);
            }
        }
        // Frames that are not drawn still need the window's size.
        _device->UpdateScreen();
        return events;
    }

    // Reading clears the flag, so several window changes between two calls lead to one redraw.
    bool SdlBackend::TakeRedraw()
    {
        return std::exchange(_redraw, false);
    }

    // Sleeps until an event arrives or the time is up, at most one second: 5 s is cut to 1000 ms,
    // and negative times become 0. Times under a millisecond return at once, as they would be cut
    // to 0 anyway.
    void SdlBackend::WaitEvents(double seconds)
    {
        const double ms = std::clamp(seconds * 1000.0, 0.0, 1000.0);
        if (ms >= 1)
        {
            // With a null pointer SDL leaves the event in the queue, where PollEvents finds it.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        }
    }

    void SdlBackend::Present()
    {
        // The debug GUI first, so that a captured frame shows what the player sees.
        _imgui->Render();
        // Has to come before SDL_RenderPresent, after which the contents of the back buffer can't
        // be relied on.
        _device->EndFrame();
        SDL_RenderPresent(_renderer);
    }
}
