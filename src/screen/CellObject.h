#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Input.h"
#include "platform/reactive/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
    class Animator;
    class BoxCollider2D;
    class ParticleSystem;
    class Renderer;
    class SpriteRenderer;
    class WorldText;
}

namespace Korvane::Puzzles::Numbers
{
    class NumbersState;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellSnow;
    class MagnetObject;

    // The view of one occupied place of the board: the number, the level colour, the selection
    // marker, the magnet marker and the ice overlay. Taps on its collider raise OnClickObject.
    class CellObject : public Platform::Component, public Platform::IPointerClickHandler
    {
    public:
        // What the cell template sets on the view.
        struct Parts
        {
            Platform::WorldText* ScoreLabel = nullptr;
            // At least one; the first one's colour is where a fade starts.
            std::vector<Platform::SpriteRenderer*> GroupColors;
            Platform::Animator* Animator = nullptr;
            int FallingHash = 0;
            int SelectedHash = 0;
            int ExplodeHash = 0;
            float ColorLerpTime = 0.15f;
            Platform::SceneObject* Selected = nullptr;
            CellSnow* Snow = nullptr;
            MagnetObject* Magnet = nullptr;
            // Sparks when the view bursts.
            Platform::ParticleSystem* Burst = nullptr;
            std::string NormalLayer = "Default";
            std::string TopLayer = "PuzzleTop";
            std::string HiddenStateName = "cell_hidden";
        };

        void SetParts(Parts parts);

        Platform::Animator* Animator() const { return _parts.Animator; }
        MagnetObject& Magnet() const { return *_parts.Magnet; }
        CellSnow& Snow() const { return *_parts.Snow; }
        Platform::BoxCollider2D* Collider() const { return _collider; }
        const std::string& NormalLayer() const { return _parts.NormalLayer; }
        const std::string& TopLayer() const { return _parts.TopLayer; }

        void SetFalling(bool falling);
        bool Falling() const;
        bool Selected() const;
        void SetSelected(bool selected);

        // Shows cell (x, y) of the state: the magnet marker or the number, the ice (its frames
        // change over `time` seconds) and a fade to `color`.
        void UpdateCell(std::int32_t x, std::int32_t y, const Puzzles::Numbers::NumbersState& state,
                        Platform::Color color, float time);
        // A fade to `color`, or with force the colour at once.
        void SetColor(Platform::Color color, bool force);
        void SetScore(std::uint64_t score);
        void SetNormalLayer();
        void SetTopLayer();
        // Puts every renderer of the view on that sorting layer.
        void SetLayer(int id);
        // Each view draws in a band of sorting orders of its own, so that views that overlap
        // (a shuffle, a switch) are drawn one whole view over the other.
        int SortingBand() const { return _band; }
        static constexpr int BandWidth = 10;
        // Top layer, the burst animation and the ice gone in 0.1 s.
        void Explode();
        // The animator has reached the hidden state.
        bool IsHidden() const;

        void OnPointerClick(const Platform::PointerEventData& eventData) override;

        // What the view shows now, for tests and the tutorial.
        std::string ScoreText() const;
        bool LabelShown() const;
        Platform::Color CurrentColor() const;
        Platform::Color TargetColor() const { return _targetColor; }
        bool FadeRunning() const { return _time < _parts.ColorLerpTime; }

        // The label of a number: up to 1000 in full, above it rounded to thousands, millions or
        // billions and then down to a power of two, with K, M or B.
        static std::string ScoreToString(std::uint64_t number);
        // The largest power of two not above x; 0 for 0.
        static std::uint64_t ToNearest(std::uint64_t x);

        Platform::Event<CellObject*> OnClickObject;

    protected:
        void Awake() override;
        void Update() override;

    private:
        void ApplyColor(Platform::Color color);

        Parts _parts;
        std::vector<Platform::Renderer*> _renderers;
        int _band = 0;
        Platform::BoxCollider2D* _collider = nullptr;
        Platform::Color _initialColor;
        Platform::Color _targetColor;
        float _time = 0;
    };
}
