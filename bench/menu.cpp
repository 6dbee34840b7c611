// The frames from the start of the game to its main menu: the whole game started as the
// executable starts it, drawn through the null backend and paced at the frame clock's rate as a
// window paces it, until the menu runs. The time is the main thread's in the frame the menu
// scene opens in; the counters add its CPU time and the longest frame after the splash.
//
// The returning player (who played an earlier start and answered the consent) is the start seen
// every time; the first start shows the consent popup, accepted as a player accepts it. Each
// start runs in a process of its own. NUMBERS_BENCH_WINDOW=1 draws in a headless SDL window
// instead (with SDL_VIDEODRIVER=dummy).
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "shell/SystemUI.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{
    using WholeGame::GameRun;

    double ThreadCpuSeconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    struct FrameTime
    {
        double Wall = 0;
        double Cpu = 0;
    };

    // Runs frames on the game's own frame rate of wall time and keeps what each took.
    struct PacedFrames
    {
        GameRun& Run;
        using Clock = std::chrono::steady_clock;
        Clock::time_point Next = Clock::now();

        FrameTime Frame()
        {
            const auto start = Clock::now();
            const double cpu = ThreadCpuSeconds();
            Run.engine.RunFrame();
            const FrameTime took{std::chrono::duration<double>(Clock::now() - start).count(), ThreadCpuSeconds() - cpu};
            Next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 64));
            if (Next > Clock::now())
                std::this_thread::sleep_until(Next);
            else
                Next = Clock::now();
            return took;
        }
    };

    bool SplashGone(GameRun& run)
    {
        auto* ui = run.Find<Korvane::Orlath::UI::SystemUI>("Starter");
        return ui != nullptr && ui->GetSplash() == nullptr;
    }

    bool MenuRunning(GameRun& run)
    {
        auto* menu = run.Find<WholeGame::MenuModule>("Menu");
        return menu != nullptr && menu->State() == Korvane::Orlath::Modules::ModuleState::Running;
    }

    // What one start to the menu measured.
    struct Opening
    {
        // The frame the menu scene opened in.
        FrameTime Menu;
        // The longest frame once the splash has gone, up to a second after the menu runs.
        FrameTime Longest;
    };

    std::optional<Opening> StartToMenu(const std::filesystem::path& folder, GameRun::Consent consent)
    {
        // In a headless window the textures are painted and uploaded too (SDL's dummy driver
        // draws in software, so every frame costs more than on a phone's graphics chip).
        const bool window = std::getenv("NUMBERS_BENCH_WINDOW") != nullptr;
        GameRun run(folder, window ? GameRun::Look::Drawn : GameRun::Look::NullDrawn, consent);
        PacedFrames frames{run};
        Opening measured;
        bool opened = false;
        bool splashGone = false;
        const auto frame = [&] {
            const bool menuBefore = run.engine.GetScenes().GetSceneByName("Menu") != nullptr;
            const FrameTime took = frames.Frame();
            if (!opened && !menuBefore && run.engine.GetScenes().GetSceneByName("Menu") != nullptr)
            {
                measured.Menu = took;
                opened = true;
            }
            if (splashGone && took.Wall > measured.Longest.Wall)
                measured.Longest = took;
            splashGone = splashGone || SplashGone(run);
        };
        bool accepted = consent == GameRun::Consent::Given;
        for (int count = 0; count < 64 * 30 && !MenuRunning(run); ++count)
        {
            auto* popup = accepted ? nullptr : run.Find<Korvane::Orlath::Modules::Puzzle::PopupConsent>("Starter");
            if (popup != nullptr && popup->IsShown())
            {
                // A player reads it for a moment first.
                for (int wait = 0; wait < 40; ++wait)
                    frame();
                run.TapElement("Starter", "Accept");
                accepted = true;
            }
            frame();
        }
        if (!opened || !MenuRunning(run))
            return std::nullopt;
        for (int count = 0; count < 64; ++count)
            frame();
        return measured;
    }

    // Runs a start in a process of its own, as every start of the game is: nothing the game keeps
    // for the rest of its process (fonts, painted sprites, parsed tables) is left from an earlier
    // start.
    std::optional<Opening> InOwnProcess(const std::filesystem::path& folder, GameRun::Consent consent)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return std::nullopt;
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(pipe[0]);
            const auto measured = StartToMenu(folder, consent);
            const bool written =
                measured && ::write(pipe[1], &*measured, sizeof(Opening)) == static_cast<ssize_t>(sizeof(Opening));
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        Opening measured;
        std::size_t got = 0;
        while (child > 0 && got < sizeof(Opening))
        {
            const ssize_t n = ::read(pipe[0], reinterpret_cast<char*>(&measured) + got, sizeof(Opening) - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(pipe[0]);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        if (child <= 0 || got != sizeof(Opening) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return measured;
    }

    enum class Player
    {
        // Has played before and answered the consent: the start seen every time.
        Returning,
        // Starts the game for the first time and is asked for consent.
        New
    };

    void StartToMenu(benchmark::State& state, Player player)
    {
        Platform::Log::SetStderrEnabled(false);
        Opening measured;
        for (auto _ : state)
        {
            const auto folder = StartUpTest::FreshFolder("bench-menu");
            std::optional<Opening> run;
            if (player == Player::Returning)
            {
                // The earlier start leaves the player's files and preferences as a start leaves them.
                if (InOwnProcess(folder, GameRun::Consent::Given))
                    run = InOwnProcess(folder, GameRun::Consent::Given);
            }
            else
            {
                run = InOwnProcess(folder, GameRun::Consent::Asked);
            }
            std::filesystem::remove_all(folder);
            if (!run)
            {
                state.SkipWithError("the menu did not open");
                break;
            }
            measured = *run;
            state.SetIterationTime(measured.Menu.Wall);
        }
        state.counters["menu_cpu_ms"] = measured.Menu.Cpu * 1e3;
        state.counters["longest_after_splash_ms"] = measured.Longest.Wall * 1e3;
        state.counters["longest_after_splash_cpu_ms"] = measured.Longest.Cpu * 1e3;
    }

    void BM_MenuOpeningFrame(benchmark::State& state)
    {
        StartToMenu(state, Player::Returning);
    }
    void BM_MenuOpeningFrameFirstStart(benchmark::State& state)
    {
        StartToMenu(state, Player::New);
    }

    // Each iteration is a whole start of the game (two for the returning player), some seconds of
    // wall time each.
    BENCHMARK(BM_MenuOpeningFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_MenuOpeningFrameFirstStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
