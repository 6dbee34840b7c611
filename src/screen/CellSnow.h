#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <vector>

namespace Platform
{
    class ParticleSystem;
    class SpriteRenderer;
    class WorldText;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The ice over a frozen cell: one of a row of ice frames (several per freeze level), the
    // level number, snowballs while frozen, and the thaw effect.
    class CellSnow : public Platform::Component
    {
    public:
        // A wait for the thaw effect's last state gives up after this many seconds.
        static constexpr double FinishedWaitLimit = 3.0;

        struct Parts
        {
            Platform::WorldText* LevelLabel = nullptr;
            // In order, from light frost to solid ice; at most one is shown.
            std::vector<Platform::SceneObject*> Frames;
            Platform::ParticleSystem* Snowballs = nullptr;
            int FramesPerLevel = 5;
            // Holds an animator among its children whose last state is "Finished".
            Platform::SceneObject* UnfreezeAnimator = nullptr;
        };

        void SetParts(Parts parts) { _parts = std::move(parts); }

        // Stops a running frame change and moves to the level's frame over `time` seconds.
        void SetFreezeLevel(int level, float time);
        // No ice, fully opaque.
        void Reset();
        // The thaw effect, and the shown frame fading out over `time` seconds.
        void PlayUnfreeze(float time);

        int CurrentFrame() const { return _currentFrame; }
        int FrameCount() const { return static_cast<int>(_parts.Frames.size()); }
        bool LevelLabelShown() const;
        bool SnowballsPlaying() const;
        float GlobalAlpha() const { return _alpha; }

    protected:
        void Awake() override;

    private:
        void SetFrame(int frame);
        Platform::Routine LerpFrame(int target, float time);
        void SetGlobalAlpha(float alpha);
        Platform::Routine PlayUnfreezeRoutine();
        Platform::Routine HideFrame(float time);

        Parts _parts;
        Platform::RoutineHandle _routine;
        int _currentFrame = -1;
        float _alpha = 1;
        std::vector<Platform::SpriteRenderer*> _sprites;
    };
}
