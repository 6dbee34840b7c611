/*
 * Sets up a playable puzzle board without the rest of the game. Constructing Board loads an empty
 * scene, builds the board's objects in it and creates the game, config and profile to bind for
 * them. Start fills the container, injects the scene tree and runs the initializers, so it has to
 * come before Play, which hands the board a queue and runs the engine until it has been shown. The
 * destructor runs the container's disposers and deletes the profile's folder.
 */
#pragma once

// The puzzle scene's board on the default 5 x 7 level, injected as the puzzle scene injects
// it, for the benchmarks that play on it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "screen/PuzzleBoardBuilder.h"
#include "services/GameConfig.h"
#include "services/LevelConfig.h"
#include "services/UserProfile.h"

namespace PuzzleBench
{
    inline void InjectTree(Platform::SceneObject& object, Platform::DiContainer& container)
    {
        // By index, those there before: an injected component may add others.
        const std::size_t count = object.Components().size();
        for (std::size_t i = 0; i < count; ++i)
            object.Components()[i]->Inject(container);
        // ChildCount is read again on each pass, so a child appended while injection is under way
        // is visited too.
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            InjectTree(object.Child(i), container);
    }

    inline std::shared_ptr<Korvane::Orlath::Configs::LevelConfig> DefaultLevel()
    {
        // Level is Board's first member, so the log is silenced before the profile, game and
        // engine are constructed.
        Platform::Log::SetStderrEnabled(false);
        auto level = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
        level->NumbersRangeParamsConfigs().emplace_back();
        return level;
    }

    // Members are initialised in the order declared and later ones use earlier ones: Profile needs
    // Folder, Game needs Level, Scene needs Engine and Objects needs Scene. Keep that order when
    // adding or moving members.
    struct Board
    {
        std::shared_ptr<Korvane::Orlath::Configs::LevelConfig> Level = DefaultLevel();
        Korvane::Orlath::Configs::GameConfig Config;
        std::filesystem::path Folder;
        Korvane::Orlath::Profile::UserProfile Profile;
        Korvane::Puzzles::Numbers::NumbersGame Game{Level, 9};
        Platform::Engine Engine{Platform::EngineOptions{1.0 / 64}};
        Platform::Scene& Scene = Load(Engine);
        Korvane::Orlath::Modules::Puzzle::PuzzleBoardObjects Objects =
            Korvane::Orlath::Modules::Puzzle::BuildPuzzleBoard(Scene);
        Platform::DiContainer Container;

        // The process id keeps parallel runs apart; two boards alive in one process need different
        // names, or they share a folder.
        explicit Board(const std::string& name)
            : Folder(std::filesystem::temp_directory_path() /
                     ("numbers-bench-" + name + "-" + std::to_string(::getpid()))),
              Profile(Folder)
        {
        }
        Board(const Board&) = delete;
        Board& operator=(const Board&) = delete;
        ~Board()
        {
            // Members are destroyed after this body, so the disposers still find the board, game
            // and profile alive.
            Container.RunDisposers();
            std::filesystem::remove_all(Folder);
        }

        // Binds what the board needs and what bind adds, injects the scene and starts it.
        void Start(const std::function<void(Platform::DiContainer&)>& bind = {})
        {
            Container.Bind<Korvane::Puzzles::Numbers::NumbersGame>(Game);
            Container.Bind<Korvane::Puzzles::Numbers::INumbersConfig>(*Level);
            Container.Bind<Korvane::Orlath::Configs::GameConfig>(Config);
            Container.Bind<Korvane::Orlath::Configs::PuzzleConfig>(Config.Puzzle());
            Container.Bind<Korvane::Orlath::Profile::UserProfile>(Profile);
            Korvane::Orlath::Modules::Puzzle::BindPuzzleBoard(Container, Objects);
            if (bind)
                bind(Container);
            for (Platform::SceneObject* root : Scene.RootObjects())
                InjectTree(*root, Container);
            Container.RunInitializers();
        }

        // Plays a queue to its end.
        void Play(const Korvane::Puzzles::Numbers::NumbersSteps& steps)
        {
            Objects.Board->VisualizeSteps(steps);
            // The bound is 64 * 20 = 1280 frames, 20 seconds of game time at 1/64 s each.
            Engine.RunUntil([&] { return !Objects.Board->Visualizing(); }, 64 * 20);
        }

    private:
        static Platform::Scene& Load(Platform::Engine& engine)
        {
            engine.GetScenes().Register("Puzzle", [](Platform::Scene&) {});
            return engine.GetScenes().LoadScene("Puzzle");
        }
    };
}
