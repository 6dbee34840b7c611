#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/SpriteMesh.h"
#include "platform/render/TextBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform
{
    class Canvas;
    class Camera;

    // An interface element that draws: its colour, whether it takes touches, and its
    // triangles over its rectangle. Draws only below a canvas.
    class Graphic : public Component
    {
    public:
        Color color() const { return _color; }
        virtual void SetColor(Color color) { _color = color; }
        bool RaycastTarget() const { return _raycastTarget; }
        void SetRaycastTarget(bool target) { _raycastTarget = target; }
        // A multiplier a button sets for its pressed or disabled look.
        Color StateTint() const { return _stateTint; }
        void SetStateTint(Color tint) { _stateTint = tint; }

        RectTransform& rectTransform() const { return RectTransform::Of(Object()); }
        // The nearest canvas above (or on) the object.
        Canvas* GetCanvas() const;
        // Whether a screen point falls inside the rectangle.
        bool Contains(Vector2 screenPoint) const;

        virtual const Texture* MainTexture() { return nullptr; }
        // Appends the triangles; false when there is nothing to draw.
        virtual bool Populate(Mesh& mesh, const DrawContext& context) = 0;

    protected:
        Color DrawColor(const DrawContext& context) const;

    private:
        Color _color = Color::White();
        Color _stateTint = Color::White();
        bool _raycastTarget = true;
    };

    // A sprite (or a plain colour when it has none) over the element's rectangle: stretched,
    // sliced, or filled in part.
    class Image : public Graphic
    {
    public:
        enum class Type : int
        {
            Simple = 0,
            Sliced = 1,
            Tiled = 2,
            Filled = 3,
        };

        const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
        void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
        Type type() const { return _type; }
        void SetType(Type type) { _type = type; }
        FillMethod fillMethod() const { return _fillMethod; }
        void SetFillMethod(FillMethod method) { _fillMethod = method; }
        float FillAmount() const { return _fillAmount; }
        void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
        FillOrigin fillOrigin() const { return _fillOrigin; }
        void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
        bool FillClockwise() const { return _clockwise; }
        void SetFillClockwise(bool clockwise) { _clockwise = clockwise; }

        const Texture* MainTexture() override { return _sprite ? _sprite->texture().get() : nullptr; }
        bool Populate(Mesh& mesh, const DrawContext& context) override;

    private:
        std::shared_ptr<Sprite> _sprite;
        Type _type = Type::Simple;
        FillMethod _fillMethod = FillMethod::Radial360;
        float _fillAmount = 1;
        FillOrigin _fillOrigin = FillOrigin::Bottom;
        bool _clockwise = true;
    };

    // Text over the element's rectangle, with rich-text colour and link tags, auto-size and
    // per-character colours.
    class Text : public Graphic
    {
    public:
        const std::string& text() const { return _block.text(); }
        void SetText(std::string text) { _block.SetText(std::move(text)); }
        void SetColor(Color color) override;

        // The size the text shows at: the auto-sized one when auto-size is on.
        float FontSize();
        void SetFontSize(float size);
        bool EnableAutoSizing() const { return _block.Style().AutoSize; }
        void SetEnableAutoSizing(bool enable);
        float FontSizeMin() const { return _block.Style().FontSizeMin; }
        void SetFontSizeMin(float size);
        float FontSizeMax() const { return _block.Style().FontSizeMax; }
        void SetFontSizeMax(float size);
        FontStyle fontStyle() const { return _block.Style().Style; }
        void SetFontStyle(FontStyle style);
        void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
        void SetWordWrapping(bool wrap);
        bool RichText() const { return _block.RichText(); }
        void SetRichText(bool rich) { _block.SetRichText(rich); }

        const TextLayoutResult& Layout() { return _block.Layout(rectTransform().rect().size()); }
        // The link under a screen point (index into LinkIds), or -1; the camera is the
        // canvas's (none for an overlay canvas).
        int FindIntersectingLink(Vector2 screenPoint, const Camera* camera);
        const std::vector<std::string>& LinkIds() { return Layout().Links; }
        // The laid-out characters of a link, as positions in Layout().Glyphs.
        std::vector<int> LinkGlyphs(int link);
        // Gives one laid-out character its own colour until the text changes.
        void SetGlyphColor(int glyph, Color32 color) { _block.SetGlyphColor(glyph, color); }

        const Texture* MainTexture() override;
        bool Populate(Mesh& mesh, const DrawContext& context) override;

    private:
        TextBlock _block;
    };
}
