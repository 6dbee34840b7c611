// The game's executable: opens the window (or runs headless), builds the first scene and runs
// the frame loop at the frame rate the game asks for (60 by default).
//
//   numbers [--data-dir DIR] [--assets-dir DIR] [--platform android|iphone|editor] [--backend sdl|null]
//           [--renderer auto|software|DRIVER] [--screenshot FILE [--frames N]] [--window WxH]
//           [--log-level error|warning|info|debug]
//
// With --frames the game stops after N frames; with --screenshot it draws them (1 by default)
// on a fixed clock and writes the last one as a PNG. Without either it needs a display.

#include "platform/backend/PngFile.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/engine/Presenter.h"
#include "app/GameStartUp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace
{
    struct Options
    {
        std::string DataDir;
        // Empty: found beside the executable (Platform::AssetsFolder).
        std::string AssetsDir;
        Platform::AppPlatform AppPlatform = Platform::AppPlatform::Android;
        std::string Backend = "sdl";
        std::string Renderer = "auto";
        std::string Screenshot;
        // 0: run until the window closes.
        int Frames = 0;
        Platform::LogLevel LogLevel = Platform::LogLevel::Warning;
        int WindowWidth = 540;
        int WindowHeight = 960;

        bool Headless() const { return !Screenshot.empty() || Frames > 0; }
    };

    constexpr const char* Usage =
        "usage: numbers [--data-dir DIR] [--assets-dir DIR] [--platform android|iphone|editor]\n"
        "               [--backend sdl|null] [--renderer R] [--screenshot FILE [--frames N]]\n"
        "               [--window WxH] [--log-level LEVEL]\n"
        "  --data-dir DIR    where the game keeps the player's files (NUMBERS_DATA_DIR, else\n"
        "                    the user's data folder)\n"
        "  --assets-dir DIR  where the game's assets are (NUMBERS_ASSETS_DIR, else beside the\n"
        "                    executable)\n"
        "  --platform P      the phone the game behaves as (android by default)\n"
        "  --backend B       sdl draws in a window; null runs without one\n"
        "  --renderer R      what draws the window: auto (the graphics card, or the software\n"
        "                    renderer where OpenGL itself draws in software), software, or\n"
        "                    one of SDL's render drivers (opengl, opengles2, ...)\n"
        "  --screenshot FILE draws the frames headless and writes the last one as a PNG\n"
        "  --frames N        stops after N frames (with --screenshot: draws N, 1 by default)\n"
        "  --window WxH      the window's size in pixels, 540x960 by default\n"
        "  --log-level L     what the game writes to stderr: warning by default; info adds\n"
        "                    its progress, debug the analytics and haptics echo\n";

    // The whole number from 1 to most that the text spells; none for anything else.
    std::optional<int> WholeNumber(std::string_view text, int most)
    {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > most)
        {
            return std::nullopt;
        }
        return number;
    }

    // Reads the command line; an error message when it is wrong.
    std::optional<std::string> Parse(int argc, char** argv, Options& options)
    {
        if (const char* backend = std::getenv("NUMBERS_BACKEND"); backend && *backend)
        {
            options.Backend = backend;
        }
        for (int i = 1; i < argc; ++i)
        {
            const std::string_view arg = argv[i];
            const auto value = [&]() -> std::optional<std::string_view> {
                if (i + 1 >= argc)
                {
                    return std::nullopt;
                }
                return std::string_view(argv[++i]);
            };
            if (arg == "--help" || arg == "-h")
            {
                return std::string();
            }
            constexpr std::string_view known[] = {"--data-dir", "--assets-dir", "--platform",
                                                  "--backend",  "--renderer",   "--screenshot",
                                                  "--frames",   "--window",     "--log-level"};
            if (std::find(std::begin(known), std::end(known), arg) == std::end(known))
            {
                return "unknown option '" + std::string(arg) + "'";
            }
            const auto given = value();
            // An option in the place of the value means the value was left out.
            if (!given || given->starts_with("--"))
            {
                return std::string(arg) + " needs a value";
            }
            if (arg == "--data-dir")
            {
                options.DataDir = *given;
            }
            else if (arg == "--assets-dir")
            {
                options.AssetsDir = *given;
            }
            else if (arg == "--platform")
            {
                const auto platform = Platform::ParseAppPlatform(*given);
                if (!platform)
                {
                    return "unknown platform '" + std::string(*given) + "'";
                }
                options.AppPlatform = *platform;
            }
            else if (arg == "--backend")
            {
                options.Backend = *given;
            }
            else if (arg == "--renderer")
            {
                const auto names = Platform::SdlBackend::RendererNames();
                if (std::find(names.begin(), names.end(), *given) == names.end())
                {
                    std::string choices;
                    for (const auto& name : names)
                    {
                        choices += (choices.empty() ? "" : ", ") + name;
                    }
                    return "unknown renderer '" + std::string(*given) + "' (" + choices + ")";
                }
                options.Renderer = *given;
            }
            else if (arg == "--screenshot")
            {
                options.Screenshot = *given;
            }
            else if (arg == "--frames")
            {
                const auto frames = WholeNumber(*given, std::numeric_limits<int>::max());
                if (!frames)
                {
                    return "--frames needs a whole number of at least 1, not '" + std::string(*given) + "'";
                }
                options.Frames = *frames;
            }
            else if (arg == "--window")
            {
                const auto x = given->find('x');
                const auto width = WholeNumber(given->substr(0, x), 16384);
                const auto height =
                    x == std::string_view::npos ? std::nullopt : WholeNumber(given->substr(x + 1), 16384);
                if (!width || !height)
                {
                    return "--window needs a size such as 540x960, not '" + std::string(*given) + "'";
                }
                options.WindowWidth = *width;
                options.WindowHeight = *height;
            }
            else // --log-level
            {
                const auto level = Platform::ParseLogLevel(*given);
                if (!level)
                {
                    return "unknown log level '" + std::string(*given) + "' (error, warning, info or debug)";
                }
                options.LogLevel = *level;
            }
        }
        if (options.Backend != "sdl" && options.Backend != "null")
        {
            return "unknown backend '" + options.Backend + "'";
        }
        if (!options.Screenshot.empty() && options.Backend == "null")
        {
            return "--screenshot needs the sdl backend";
        }
        return std::nullopt;
    }

    // Where the player's files go when neither --data-dir nor NUMBERS_DATA_DIR names a folder:
    // the user's data folder, so that a game is kept from one run to the next.
    std::string DefaultDataDir()
    {
        if (const char* data = std::getenv("NUMBERS_DATA_DIR"); data && *data)
        {
            return data;
        }
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        {
            return std::string(xdg) + "/numbers";
        }
        if (const char* home = std::getenv("HOME"); home && *home)
        {
            return std::string(home) + "/.local/share/numbers";
        }
        return {};
    }

    std::unique_ptr<Platform::IBackend> MakeBackend(const Options& options)
    {
        if (options.Backend == "null")
        {
            return std::make_unique<Platform::NullBackend>();
        }
        Platform::SdlBackendOptions sdl;
        // A screenshot run draws as fast as it can.
        sdl.VSync = options.Screenshot.empty();
        sdl.Width = options.WindowWidth;
        sdl.Height = options.WindowHeight;
        sdl.Renderer = options.Renderer;
        // Only headless work may run where nobody sees the window.
        sdl.RequireDisplay = !options.Headless();
        return std::make_unique<Platform::SdlBackend>(sdl);
    }

    int Run(const Options& options)
    {
        std::unique_ptr<Platform::IBackend> backend;
        try
        {
            backend = MakeBackend(options);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "numbers: %s%s\n", error.what(),
                         options.Headless() ? "" : "; --screenshot FILE or --frames N run it headless");
            return 1;
        }
        Platform::EngineOptions engineOptions;
        engineOptions.DataDir = options.DataDir.empty() ? DefaultDataDir() : options.DataDir;
        engineOptions.AssetsDir = options.AssetsDir;
        engineOptions.Platform = options.AppPlatform;
        if (options.Headless())
        {
            engineOptions.FixedDelta = 1.0 / 64;
        }
        // Made before the engine so that it outlives the engine's teardown.
        std::optional<Korvane::Orlath::GameStartUp> game;
        Platform::Engine engine(engineOptions);
        Platform::Presenter presenter(engine, *backend);
        if (dynamic_cast<Platform::SdlBackend*>(backend.get()))
        {
            engine.GetApplication().SetUrlHandler(&Platform::SdlBackend::OpenUrl);
            engine.GetApplication().SetClipboardHandler(&Platform::SdlBackend::SetClipboardText);
        }

        // A player at the window answers the store's dialogs and the creatives; a run of counted frames cannot.
        game.emplace(engine, dynamic_cast<Platform::SdlBackend*>(backend.get()) != nullptr &&
                                 options.Screenshot.empty() && options.Frames == 0);

        if (options.Headless())
        {
            const int frames = std::max(1, options.Frames);
            for (int frame = 1; frame <= frames && !engine.QuitRequested(); ++frame)
            {
                if (frame == frames && !options.Screenshot.empty())
                {
                    presenter.RequestScreenshot();
                }
                engine.RunFrame();
            }
            if (options.Screenshot.empty())
            {
                return 0;
            }
            const auto image = presenter.TakeScreenshot();
            if (!image)
            {
                std::fprintf(stderr, "numbers: the frame could not be read\n");
                return 1;
            }
            Platform::PngFile::Write(*image, options.Screenshot);
            return 0;
        }

        using Clock = std::chrono::steady_clock;
        auto next = Clock::now();
        while (!engine.QuitRequested())
        {
            engine.RunFrame();
            const int fps =
                engine.GetApplication().TargetFrameRate() > 0 ? engine.GetApplication().TargetFrameRate() : 60;
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto now = Clock::now();
            if (next < now - std::chrono::milliseconds(100))
            {
                // Far behind (a stall, a breakpoint): start counting again from now.
                next = now;
            }
            if (engine.LastFrameDrawn())
            {
                std::this_thread::sleep_until(next);
                continue;
            }
            // Nothing new was shown: an event (a touch) is answered as soon as it comes, else
            // the next frame runs on time.
            backend->WaitEvents(std::chrono::duration<double>(next - now).count());
            now = Clock::now();
            if (now < next)
            {
                next = now;
            }
        }
        return 0;
    }
}

int main(int argc, char** argv)
{
    Options options;
    if (const auto error = Parse(argc, argv, options))
    {
        if (error->empty())
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        std::fprintf(stderr, "numbers: %s\n%s", error->c_str(), Usage);
        return 2;
    }
    Platform::Log::SetStderrLevel(options.LogLevel);
    try
    {
        return Run(options);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "numbers: %s\n", error.what());
        return 1;
    }
}
