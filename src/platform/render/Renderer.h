#pragma once

#include "platform/scene/Component.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteMesh.h"
#include "platform/render/TextBlock.h"

#include <memory>
#include <string>
#include <optional>
#include <string_view>

namespace Platform
{
    // Something cameras draw in the world, ordered by sorting layer, then order in the layer,
    // then distance (farther first).
    class Renderer : public Component
    {
    public:
        std::string SortingLayerName() const { return SortingLayer::IDToName(_sortingLayer); }
        void SetSortingLayerName(std::string_view name) { _sortingLayer = SortingLayer::NameToID(name); }
        int SortingLayerID() const { return _sortingLayer; }
        void SetSortingLayerID(int id) { _sortingLayer = id; }
        int SortingOrder() const { return _sortingOrder; }
        void SetSortingOrder(int order) { _sortingOrder = order; }

        // The material shared with other renderers; GetMaterial gives this renderer its own
        // copy on first use, so changes stay with it.
        const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
        void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
        Material& GetMaterial();

        virtual const Texture* MainTexture() = 0;
        virtual bool Populate(Mesh& mesh, const DrawContext& context) = 0;

    private:
        int _sortingLayer = 0;
        int _sortingOrder = 0;
        std::shared_ptr<Material> _material;
        bool _ownMaterial = false;
    };

    // A sprite in the world, at its natural size or, sliced, at a size of its own.
    class SpriteRenderer : public Renderer
    {
    public:
        const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
        void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
        // A tint: the sprite keeps its own alpha, times the tint's.
        Color color() const { return _color; }
        void SetColor(Color color) { _color = color; }
        SpriteDrawMode drawMode() const { return _mode; }
        void SetDrawMode(SpriteDrawMode mode) { _mode = mode; }
        // The drawn size in world units: the sprite's own size until set.
        Vector2 size() const;
        void SetSize(Vector2 size) { _size = size; }

        const Texture* MainTexture() override { return _sprite ? _sprite->texture().get() : nullptr; }
        bool Populate(Mesh& mesh, const DrawContext& context) override;

    private:
        std::shared_ptr<Sprite> _sprite;
        Color _color = Color::White();
        SpriteDrawMode _mode = SpriteDrawMode::Simple;
        std::optional<Vector2> _size;
    };

    // Text in the world (the number on a cell), over an area centred on its object.
    class WorldText : public Renderer
    {
    public:
        const std::string& text() const { return _block.text(); }
        void SetText(std::string text) { _block.SetText(std::move(text)); }
        Color color() const { return _block.BaseColor(); }
        void SetColor(Color color) { _block.SetBaseColor(color); }
        float FontSize() { return _block.Layout(_size).FontSize; }
        void SetFontSize(float size);
        void SetFontStyle(FontStyle style);
        Vector2 Size() const { return _size; }
        void SetSize(Vector2 size) { _size = size; }
        TextBlock& Block() { return _block; }

        const Texture* MainTexture() override;
        bool Populate(Mesh& mesh, const DrawContext& context) override;

    private:
        TextBlock _block;
        Vector2 _size{1, 0.5f};
    };

    // A particle effect in its object's space, simulated on the frame clock.
    class ParticleSystem : public Renderer
    {
    public:
        ParticleSystem();

        ParticleSettings& Settings() { return _simulation.Settings(); }
        // The picture of each particle; a soft white dot unless set.
        void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
        void SetPlayOnAwake(bool play) { _playOnAwake = play; }

        void Play() { _simulation.Play(); }
        void Stop(bool clear = false) { _simulation.Stop(clear); }
        void Clear() { _simulation.Clear(); }
        bool IsPlaying() const { return _simulation.IsPlaying(); }
        bool IsStopped() const { return !_simulation.IsPlaying(); }
        bool IsEmitting() const { return _simulation.IsEmitting(); }
        int ParticleCount() const { return static_cast<int>(_simulation.Particles().size()); }

        const Texture* MainTexture() override { return _sprite->texture().get(); }
        bool Populate(Mesh& mesh, const DrawContext& context) override;

    protected:
        void Awake() override;
        void Update() override;

    private:
        ParticleSimulation _simulation;
        std::shared_ptr<Sprite> _sprite;
        bool _playOnAwake = false;
    };

    // A box that takes clicks for its object, in the object's space.
    class BoxCollider2D : public Component
    {
    public:
        Vector2 Size() const { return _size; }
        void SetSize(Vector2 size) { _size = size; }
        Vector2 Offset() const { return _offset; }
        void SetOffset(Vector2 offset) { _offset = offset; }
        bool OverlapPoint(Vector2 world) const;

    private:
        Vector2 _size{1, 1};
        Vector2 _offset;
    };
}
