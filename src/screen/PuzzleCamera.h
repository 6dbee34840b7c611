#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "monetisation/BannerAd.h"
#include "platform/reactive/Subscription.h"
#include "services/UserProfile.h"

#include <optional>

namespace Platform
{
    class Camera;
    class Canvas;
    class RectTransform;
}

namespace Korvane::Puzzles::Numbers
{
    class INumbersConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class NumbersBoard;

    // Fits the board into the part of the safe area that the banner leaves, inside the anchor
    // rectangle of the interface, and refits whenever the anchor or that space changes.
    class PuzzleCamera : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        struct Parts
        {
            // Another camera to mirror.
            PuzzleCamera* Parrent = nullptr;
            // Board units of frame added to the board when fitting.
            float BoardFrame = 0.5f;
            // Screen units cut from the bottom of the camera rectangle above the banner.
            int Offset = 0;
            Platform::Canvas* AnchorCanvas = nullptr;
            Platform::RectTransform* AnchorRect = nullptr;
        };

        struct Fit
        {
            Platform::Vector3 Position;
            float Scale = 1;
        };

        void SetParts(Parts parts) { _parts = parts; }
        void Construct(Puzzles::Numbers::INumbersConfig& config, NumbersBoard& board, Ad::BannerAd* banner,
                       Profile::UserProfile& profile);

        void Initialize() override;
        void Dispose() override;

        Platform::Camera* GetCamera() const { return _camera; }
        // The safe area with the banner's height and the offset taken off its bottom.
        Platform::Rect CurrentCameraRect() const;
        void SetupCamera(Platform::Rect rect);

        // Where the board goes and how large it is drawn: the anchor's viewport point scaled by
        // the orthographic size, and the largest scale up to 1 at which the board with its frame
        // fits the anchor's share of the camera rectangle. Without a usable size (an empty
        // rectangle or canvas) the scale is none.
        static Fit FitBoard(Platform::Rect cameraRect, float orthographicSize, Platform::Vector2 anchorViewport,
                            Platform::Vector2 anchorSize, Platform::Vector2 canvasSize, int columns, int rows,
                            float boardFrame, float previousScale);

    protected:
        void LateUpdate() override;

    private:
        void UpdateItself();
        Platform::Rect AnchorRect() const;
        Platform::Vector2 AnchorViewport() const;

        Parts _parts;
        Platform::Camera* _camera = nullptr;
        std::optional<Platform::Rect> _anchor;
        Puzzles::Numbers::INumbersConfig* _config = nullptr;
        NumbersBoard* _board = nullptr;
        Ad::BannerAd* _banner = nullptr;
        Profile::UserProfile* _profile = nullptr;
        Platform::Subscription _profileChanged;
        bool _ready = false;
    };
}
