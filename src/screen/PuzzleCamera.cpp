/*
 * Keeps a camera's pixel rectangle on the free part of the screen and places and scales the board
 * to match an interface rectangle. LateUpdate drives it: it waits until the anchor has a size,
 * makes one full fit, and from then on compares the current rectangles with the last ones and
 * refits on a difference. SetupCamera gathers the inputs and applies the result, while FitBoard is
 * pure arithmetic. Construct has to come before Initialize, which subscribes to the profile stored
 * there.
 */
#include "screen/PuzzleCamera.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Transform.h"
#include "rules/INumbersConfig.h"
#include "screen/NumbersBoard.h"
#include "services/UserProfile.h"
#include "shell/RectExtensions.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::Rect;
    using Platform::Vector2;
    using Utilities::RectExtensions::Approximately;

    // The banner may be null and then takes no height. The pointers are kept without ownership, so
    // their targets must outlive this component.
    void PuzzleCamera::Construct(Puzzles::Numbers::INumbersConfig& config, NumbersBoard& board, Ad::BannerAd* banner,
                                 Profile::UserProfile& profile)
    {
        _config = &config;
        _board = &board;
        _banner = banner;
        _profile = &profile;
        _camera = Object().GetComponent<Platform::Camera>();
    }

    void PuzzleCamera::Initialize()
    {
        if (_profile != nullptr)
        {
            _profileChanged = _profile->OnProfileChanged().Subscribe([this](Profile::UserProfile& profile) {
                // Once ads are off, the banner's strip is free for the board. Before the first fit
                // nothing needs doing, as that fit reads the profile itself; _ready also
                // guarantees that _camera is set.
                if (_ready && profile.NoAds())
                {
                    UpdateItself();
                }
            });
        }
    }

    void PuzzleCamera::Dispose()
    {
        _profileChanged.Dispose();
    }

    Rect PuzzleCamera::AnchorRect() const
    {
        // Without an anchor the result is the empty rectangle, which LateUpdate takes as "not laid
        // out yet", so the first fit does not happen.
        return _parts.AnchorRect != nullptr ? _parts.AnchorRect->ScreenRect() : Rect();
    }

    Vector2 PuzzleCamera::AnchorViewport() const
    {
        const Rect anchor = AnchorRect();
        const Vector2 pivot = _parts.AnchorRect != nullptr ? _parts.AnchorRect->Pivot() : Vector2(0.5f, 0.5f);
        // The anchor's pivot point as a fraction of the camera's rectangle. An anchor at x 40 with
        // width 1000 and pivot 0.5 gives point 540, which is 0.5 in a view 1080 wide. An empty
        // view divides by zero; FitBoard deals with the result.
        const Vector2 point = anchor.position() + Vector2::Scale(pivot, anchor.size());
        const Rect view = _camera->PixelRect();
        return {(point.x - view.x) / view.width, (point.y - view.y) / view.height};
    }

    Rect PuzzleCamera::CurrentCameraRect() const
    {
        float banner = 0;
        if (_banner != nullptr && (_profile == nullptr || !_profile->NoAds()))
        {
            banner = _banner->GetFixedHeight();
        }
        const float h = banner + static_cast<float>(_parts.Offset);
        const Rect safe = Platform::Screen::safeArea();
        // Raising the bottom by h also shortens the height by h: a safe area at y 50 with height
        // 2000 and a banner of 150 becomes y 200, height 1850. The maximum stops the height from
        // going negative.
        return {safe.x, safe.y + h, safe.width, std::max(0.0f, safe.height - h)};
    }

    PuzzleCamera::Fit PuzzleCamera::FitBoard(Rect cameraRect, float orthographicSize, Vector2 anchorViewport,
                                             Vector2 anchorSize, Vector2 canvasSize, int columns, int rows,
                                             float boardFrame, float previousScale)
    {
        const float s2 = 2 * orthographicSize;
        Fit fit;
        // The early return below and a rejected scale both leave this value in place.
        fit.Scale = previousScale;
        // The camera sits at the origin; both axes use the vertical extent.
        fit.Position = {(anchorViewport.x - 0.5f) * s2, (anchorViewport.y - 0.5f) * s2, 0};
        const bool sized = s2 > 0 && cameraRect.width > 0 && cameraRect.height > 0 && anchorSize.x > 0 &&
                           anchorSize.y > 0 && canvasSize.x > 0 && canvasSize.y > 0;
        // A camera rectangle without size yields infinity or NaN here; the board then goes to the
        // origin.
        if (!std::isfinite(fit.Position.x) || !std::isfinite(fit.Position.y))
        {
            fit.Position = {};
        }
        if (!sized)
        {
            // An empty rectangle or canvas says nothing about the size: keep the last one.
            return fit;
        }
        // Example: size 5 and a camera of 1080 by 1920 give 192 pixels per unit. An anchor of 1000
        // by 1170 on a canvas of 1080 by 1920 and an 8 by 8 board with frame 0.5 give 1000 / 1632
        // = 0.61 across and 1170 / 1632 = 0.72 down, so the scale is 0.61.
        const float pixelsPerUnit = cameraRect.height / s2;
        const float width = anchorSize.x / canvasSize.x * cameraRect.width;
        const float height = anchorSize.y / canvasSize.y * cameraRect.height;
        const float scale = std::min({width / (pixelsPerUnit * (static_cast<float>(columns) + boardFrame)),
                                      height / (pixelsPerUnit * (static_cast<float>(rows) + boardFrame)), 1.0f});
        if (std::isfinite(scale) && scale > 0)
        {
            fit.Scale = scale;
        }
        return fit;
    }

    void PuzzleCamera::SetupCamera(Rect rect)
    {
        // Remembered for the comparison in UpdateItself and set before the early return, so it
        // holds a value either way.
        _anchor = AnchorRect();
        if (_board == nullptr || _camera == nullptr || _config == nullptr)
        {
            return;
        }
        Rect canvas(0, 0, static_cast<float>(Platform::Screen::width()),
                    static_cast<float>(Platform::Screen::height()));
        if (_parts.AnchorCanvas != nullptr)
        {
            canvas = Platform::RectTransform::Of(_parts.AnchorCanvas->Object()).rect();
        }
        // The present scale goes in as the fallback, so an unusable size leaves the board as large
        // as it was. Reading x is enough because x and y are set equal below.
        auto& board = Platform::Transform::Of(_board->Object());
        const Fit fit = FitBoard(rect, _camera->OrthographicSize(), AnchorViewport(), _anchor->size(), canvas.size(),
                                 _config->Columns(), _config->Rows(), _parts.BoardFrame, board.LocalScale().x);
        board.SetPosition(fit.Position);
        board.SetLocalScale({fit.Scale, fit.Scale, 1});
    }

    void PuzzleCamera::UpdateItself()
    {
        const Rect r = CurrentCameraRect();
        bool refit = false;
        if (!Approximately(_camera->PixelRect(), r))
        {
            // Must precede SetupCamera, since AnchorViewport measures against the camera's current
            // pixel rectangle.
            _camera->SetPixelRect(r);
            // The board's place and size depend on the camera's rectangle as well.
            refit = true;
        }
        if (refit || !_anchor || !Approximately(AnchorRect(), *_anchor))
        {
            SetupCamera(r);
        }
    }

    void PuzzleCamera::LateUpdate()
    {
        if (_camera == nullptr)
        {
            return;
        }
        if (!_ready)
        {
            // The interface lays itself out first; until then its rectangle is empty.
            if (Approximately(AnchorRect(), Rect()))
            {
                return;
            }
            // Set once and never cleared, so an anchor that becomes empty later goes through
            // UpdateItself instead of this wait.
            _ready = true;
            const Rect r = CurrentCameraRect();
            _camera->SetPixelRect(r);
            SetupCamera(r);
            return;
        }
        // A mirroring camera copies the other's pixel rectangle after its first fit and does not
        // refit the board here. The other's camera is null until its own Construct has run, and
        // that frame is skipped.
        if (_parts.Parrent == nullptr)
        {
            UpdateItself();
        }
        else if (Platform::Camera* parent = _parts.Parrent->GetCamera();
                 parent != nullptr && !Approximately(_camera->PixelRect(), parent->PixelRect()))
        {
            _camera->SetPixelRect(parent->PixelRect());
        }
    }
}
