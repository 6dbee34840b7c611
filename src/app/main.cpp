// The game's executable: opens the window (or runs headless), builds the first scene and runs
// the frame loop at the frame rate the game asks for (60 by default).
//
//   numbers [--data-dir DIR] [--platform android|iphone|editor] [--backend sdl|null]
//           [--screenshot FILE [--frames N]]
//
// With --frames the game stops after N frames; with --screenshot it draws them (1 by default)
// on a fixed clock and writes the last one as a PNG.

#include "platform/backend/PngFile.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presenter.h"
#include "screen/GameStartUp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
        Platform::AppPlatform AppPlatform = Platform::AppPlatform::Android;
        std::string Backend = "sdl";
        std::string Screenshot;
        // 0: run until the window closes.
        int Frames = 0;
    };

    constexpr const char* Usage =
        "usage: numbers [--data-dir DIR] [--platform android|iphone|editor] [--backend sdl|null]\n"
        "               [--screenshot FILE [--frames N]]\n";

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
            const auto given = value();
            if (!given)
            {
                return std::string(arg) + " needs a value";
            }
            if (arg == "--data-dir")
            {
                options.DataDir = *given;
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
            else if (arg == "--screenshot")
            {
                options.Screenshot = *given;
            }
            else if (arg == "--frames")
            {
                int frames = 0;
                const auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), frames);
                if (error != std::errc() || end != given->data() + given->size() || frames < 1)
                {
                    return "--frames needs a whole number of at least 1, not '" + std::string(*given) + "'";
                }
                options.Frames = frames;
            }
            else
            {
                return "unknown option '" + std::string(arg) + "'";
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
        return std::make_unique<Platform::SdlBackend>(sdl);
    }

    int Run(const Options& options)
    {
        auto backend = MakeBackend(options);
        Platform::EngineOptions engineOptions;
        engineOptions.DataDir = options.DataDir.empty() ? DefaultDataDir() : options.DataDir;
        engineOptions.Platform = options.AppPlatform;
        if (!options.Screenshot.empty() || options.Frames > 0)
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

        // A player at the window answers the store's dialogs; a run of counted frames cannot.
        game.emplace(engine, dynamic_cast<Platform::SdlBackend*>(backend.get()) != nullptr && options.Screenshot.empty() &&
                                 options.Frames == 0);

        if (!options.Screenshot.empty() || options.Frames > 0)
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
            const int fps = engine.GetApplication().TargetFrameRate() > 0 ? engine.GetApplication().TargetFrameRate() : 60;
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            if (next < now - std::chrono::milliseconds(100))
            {
                // Far behind (a stall, a breakpoint): start counting again from now.
                next = now;
            }
            std::this_thread::sleep_until(next);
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
