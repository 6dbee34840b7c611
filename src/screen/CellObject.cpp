/*
 * Draws one cell of the board: label, magnet, snow, colour, selection and explosion. UpdateCell
 * pushes a cell's state into those parts and starts a colour fade, which Update carries on frame
 * by frame until _time reaches ColorLerpTime. Awake gathers the renderers that later layer changes
 * act on, so a renderer added afterwards is not covered. The label, animator, magnet, snow and
 * burst may be null, and the step that needs them is then skipped.
 */
#include "screen/CellObject.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "rules/NumbersState.h"
#include "screen/CellSnow.h"
#include "screen/MagnetObject.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::Color;
    using Puzzles::Numbers::Conduct;
    using Puzzles::Numbers::Scoring;

    void CellObject::SetParts(Parts parts)
    {
        _parts = std::move(parts);
        // A full timer means no fade is pending, so Update does nothing until SetColor resets it.
        _time = _parts.ColorLerpTime;
    }

    void CellObject::Awake()
    {
        // Newer views draw over older ones; the bands come round again after a thousand.
        static int next = 0;
        // The first view gets one BandWidth, the thousandth gets a thousand of them, and the next
        // starts at one again. Each renderer's own order is added on top, so the stacking inside a
        // view is kept.
        _band = (next++ % 1000 + 1) * BandWidth;
        _renderers = Object().GetComponentsInChildren<Platform::Renderer>(true);
        for (Platform::Renderer* renderer : _renderers)
        {
            renderer->SetSortingOrder(_band + renderer->SortingOrder());
        }
        _collider = Object().GetComponent<Platform::BoxCollider2D>();
    }

    void CellObject::SetFalling(bool falling)
    {
        if (_parts.Animator != nullptr)
        {
            _parts.Animator->SetBool(_parts.FallingHash, falling);
        }
    }

    bool CellObject::Falling() const
    {
        return _parts.Animator != nullptr && _parts.Animator->GetBool(_parts.FallingHash);
    }

    // Reads the marker object, not the animator flag, so a view without a marker always reports
    // unselected.
    bool CellObject::Selected() const
    {
        return _parts.Selected != nullptr && _parts.Selected->ActiveSelf();
    }

    void CellObject::SetSelected(bool selected)
    {
        if (_parts.Animator != nullptr)
        {
            _parts.Animator->SetBool(_parts.SelectedHash, selected);
        }
        if (_parts.Selected != nullptr)
        {
            _parts.Selected->SetActive(selected);
        }
    }

    void CellObject::UpdateCell(std::int32_t x, std::int32_t y, const Puzzles::Numbers::NumbersState& state,
                                Color color, float time)
    {
        const Puzzles::Numbers::NumbersCell cell = state(x, y);
        const bool magnet = cell.Conduct == Conduct::Magnet;
        if (_parts.ScoreLabel != nullptr)
        {
            _parts.ScoreLabel->Object().SetActive(!magnet);
        }
        if (_parts.Magnet != nullptr)
        {
            _parts.Magnet->Object().SetActive(magnet);
            if (magnet)
            {
                _parts.Magnet->Show();
            }
        }
        if (_parts.Snow != nullptr)
        {
            _parts.Snow->SetFreezeLevel(cell.FreezeLevel, time);
        }

        std::uint64_t number = 0;
        switch (cell.Scoring)
        {
        case Scoring::Zero:
        case Scoring::PowerOfTwo:
            number = cell.Score();
            break;
        case Scoring::Addition:
            // The shown value is two to the power of the id: id 3 gives 8. The remainder keeps the
            // shift below 64, since a wider one would be undefined, so id 64 shows 1 again.
            number = cell.Id < 0 ? 1 : std::uint64_t{1} << (cell.Id % 64);
            break;
        default:
            throw Utilities::ArgumentOutOfRangeException("Scoring", static_cast<std::int64_t>(cell.Scoring));
        }
        SetScore(number);
        SetColor(color, false);
    }

    void CellObject::SetColor(Color color, bool force)
    {
        // A fade of no length would never start; it lands at once instead.
        if (force || _parts.ColorLerpTime <= 0)
        {
            ApplyColor(color);
            _time = _parts.ColorLerpTime;
            _initialColor = color;
            _targetColor = color;
            return;
        }
        // The fade starts from the colour on screen, so a change in mid-fade goes on without a
        // jump.
        _time = 0;
        _initialColor = CurrentColor();
        _targetColor = color;
    }

    void CellObject::Update()
    {
        if (_time >= _parts.ColorLerpTime)
        {
            return;
        }
        // Without a clock the step is zero and the fade stands still. With a fade of 0.5 and
        // frames of 0.125, k runs 0.25, 0.5, 0.75, and the fourth frame sets the exact target.
        _time += static_cast<float>(Platform::Clock::Current() ? Platform::Clock::Current()->DeltaTime() : 0.0);
        const float k = std::clamp(_time / _parts.ColorLerpTime, 0.0f, 1.0f);
        ApplyColor(_time >= _parts.ColorLerpTime ? _targetColor : Color::Lerp(_initialColor, _targetColor, k));
    }

    void CellObject::ApplyColor(Color color)
    {
        for (Platform::SpriteRenderer* sprite : _parts.GroupColors)
        {
            if (sprite != nullptr)
            {
                // Each sprite keeps its own alpha, so a see-through sprite stays so whatever alpha
                // the new colour brings.
                sprite->SetColor(color.WithAlpha(sprite->color().a));
            }
        }
    }

    Color CellObject::CurrentColor() const
    {
        return _parts.GroupColors.empty() || _parts.GroupColors.front() == nullptr
                   ? _targetColor
                   : _parts.GroupColors.front()->color();
    }

    void CellObject::SetScore(std::uint64_t score)
    {
        if (_parts.ScoreLabel != nullptr)
        {
            _parts.ScoreLabel->SetText(ScoreToString(score));
        }
    }

    std::string CellObject::ScoreText() const
    {
        return _parts.ScoreLabel != nullptr ? _parts.ScoreLabel->text() : std::string();
    }

    bool CellObject::LabelShown() const
    {
        return _parts.ScoreLabel != nullptr && _parts.ScoreLabel->Object().ActiveSelf();
    }

    void CellObject::SetNormalLayer()
    {
        SetLayer(Platform::SortingLayer::NameToID(_parts.NormalLayer));
    }

    void CellObject::SetTopLayer()
    {
        SetLayer(Platform::SortingLayer::NameToID(_parts.TopLayer));
    }

    void CellObject::SetLayer(int id)
    {
        for (Platform::Renderer* renderer : _renderers)
        {
            renderer->SetSortingLayerID(id);
        }
    }

    void CellObject::Explode()
    {
        SetTopLayer();
        if (_parts.Animator != nullptr)
        {
            _parts.Animator->SetTrigger(_parts.ExplodeHash);
        }
        if (_parts.Snow != nullptr)
        {
            _parts.Snow->SetFreezeLevel(0, 0.1f);
        }
        if (_parts.Burst != nullptr)
        {
            // Sparks in a light shade of the cell's colour.
            const Color spark = Color::Lerp(CurrentColor(), Color::White(), 0.55f).WithAlpha(1);
            // The blend by 0.55 takes a channel at 0.2 to 0.64. Both ends share that shade and
            // differ only in alpha, so the sparks fade out without turning dark.
            _parts.Burst->Settings().StartColor = spark;
            _parts.Burst->Settings().EndColor = spark.WithAlpha(0);
            _parts.Burst->Play();
        }
    }

    bool CellObject::IsHidden() const
    {
        return _parts.Animator != nullptr && _parts.Animator->CurrentStateName(0) == _parts.HiddenStateName;
    }

    void CellObject::OnPointerClick(const Platform::PointerEventData&)
    {
        if (OnClickObject.Count() > 0)
        {
            OnClickObject.Raise(this);
        }
    }

    // Numbers up to and including 1000 are shown in full; above that the quotient is rounded and
    // then cut down to a power of two. So 131072 gives 131 and shows as 128K, and 1048576 gives 1
    // and shows as 1M.
    std::string CellObject::ScoreToString(std::uint64_t number)
    {
        if (number <= 1000)
        {
            return std::to_string(number);
        }
        const char* suffix = "K";
        double divisor = 1000.0;
        if (number > 1000000000ull)
        {
            suffix = "B";
            divisor = 1000000000.0;
        }
        else if (number > 1000000ull)
        {
            suffix = "M";
            divisor = 1000000.0;
        }
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const double q = std::nearbyint(static_cast<double>(number) / divisor);
        return std::to_string(ToNearest(static_cast<std::uint64_t>(q))) + suffix;
    }

    // Gives the greatest power of two not above x: 131 gives 128. Comparing with x / 2 keeps the
    // doubled power at or below x, so it cannot overflow, and the early return covers zero, for
    // which the loop would give 1.
    std::uint64_t CellObject::ToNearest(std::uint64_t x)
    {
        if (x == 0)
        {
            return 0;
        }
        std::uint64_t power = 1;
        while (power <= x / 2)
        {
            power *= 2;
        }
        return power;
    }
}
