/*
 * Gives images and texts their geometry and hit tests. Populate turns an element's rectangle,
 * colour and state into triangles: an image picks a sprite mesh by its type, while a text passes
 * the work to its text block. The text setters change the block's style, and size, link and glyph
 * queries read the block's layout for the current rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/scene/SceneObject.h"

namespace Platform
{
    namespace
    {
        // What an image without a sprite draws with.
        const std::shared_ptr<Sprite>& WhiteSprite()
        {
            // Made once and shared by every image without a sprite. White pixels leave the tint
            // unchanged, so the image shows as its plain colour.
            static const std::shared_ptr<Sprite> white =
                Sprite::Create("White", Texture::FromPixels("White", PixelImage(4, 4, {255, 255, 255, 255})), 1);
            return white;
        }
    }

    Canvas* Graphic::GetCanvas() const
    {
        return Object().GetComponentInParent<Canvas>();
    }

    bool Graphic::Contains(Vector2 screenPoint) const
    {
        const RectTransform& t = rectTransform();
        // The point is taken back into the element's own space and tested there, so a rotated or
        // scaled element is still tested against a plain rectangle.
        return t.rect().Contains(t.LocalToWorld().Inverse().Apply(screenPoint));
    }

    Color Graphic::DrawColor(const DrawContext& context) const
    {
        // Colour and state tint multiply in all channels, the context's opacity only in alpha:
        // alpha 0.8, tint 0.5 and context 0.5 give 0.2.
        Color c = _color * _stateTint;
        c.a *= context.Alpha;
        return c;
    }

    bool Image::Populate(Mesh& mesh, const DrawContext& context)
    {
        const Color c = DrawColor(context);
        // A fully transparent image adds no triangles at all.
        if (c.a <= 0)
        {
            return false;
        }
        const Sprite& sprite = _sprite ? *_sprite : *WhiteSprite();
        const Rect area = rectTransform().rect();
        const Color32 tint = c.ToColor32();
        switch (_type)
        {
        case Type::Filled:
            AppendFilledSprite(mesh, sprite, area, tint, context.ToScreen, _fillMethod, _fillAmount, _fillOrigin,
                               _clockwise);
            break;
        case Type::Sliced:
            // The last argument is the size of one sprite pixel in units: 100 pixels per unit
            // gives 0.01.
            AppendSprite(mesh, sprite, area, tint, context.ToScreen, SpriteDrawMode::Sliced,
                         1.0f / sprite.pixelsPerUnit());
            break;
        default:
            AppendSprite(mesh, sprite, area, tint, context.ToScreen, SpriteDrawMode::Simple, 1);
            break;
        }
        return !mesh.Empty();
    }

    void Text::SetColor(Color color)
    {
        Graphic::SetColor(color);
        // The block keeps its own copy of the colour, so both must be set together or color() and
        // the drawn text would differ.
        _block.SetBaseColor(color);
    }

    float Text::FontSize()
    {
        // Read from the layout rather than the style, because with auto-size the style does not
        // hold the size shown. This may lay the text out, so the method is not const.
        return Layout().FontSize;
    }

    void Text::SetFontSize(float size)
    {
        _block.Restyle([&](TextStyle& s) { s.FontSize = size; });
    }

    void Text::SetEnableAutoSizing(bool enable)
    {
        _block.Restyle([&](TextStyle& s) { s.AutoSize = enable; });
    }

    void Text::SetFontSizeMin(float size)
    {
        _block.Restyle([&](TextStyle& s) { s.FontSizeMin = size; });
    }

    void Text::SetFontSizeMax(float size)
    {
        _block.Restyle([&](TextStyle& s) { s.FontSizeMax = size; });
    }

    void Text::SetFontStyle(FontStyle style)
    {
        _block.Restyle([&](TextStyle& s) { s.Style = style; });
    }

    void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical)
    {
        _block.Restyle([&](TextStyle& s) {
            s.Horizontal = horizontal;
            s.Vertical = vertical;
        });
    }

    void Text::SetWordWrapping(bool wrap)
    {
        _block.Restyle([&](TextStyle& s) { s.WordWrap = wrap; });
    }

    int Text::FindIntersectingLink(Vector2 screenPoint, const Camera*)
    {
        // Screen canvases map their elements straight onto the screen, with or without a camera.
        const RectTransform& t = rectTransform();
        const Rect area = t.rect();
        const Vector2 local = t.LocalToWorld().Inverse().Apply(screenPoint);
        // Link lookup counts from the rectangle's corner, not from the element's origin: with the
        // corner at (-50, -10), local (-40, 0) becomes (10, 10).
        return FindLinkAt(Layout(), local - area.position());
    }

    std::vector<int> Text::LinkGlyphs(int link)
    {
        // Positions are collected rather than glyphs, so that they can be given to SetGlyphColor.
        // A link without laid-out characters gives an empty list.
        std::vector<int> glyphs;
        const auto& laid = Layout().Glyphs;
        for (std::size_t i = 0; i < laid.size(); ++i)
        {
            if (laid[i].Link == link)
            {
                glyphs.push_back(static_cast<int>(i));
            }
        }
        return glyphs;
    }

    const Texture* Text::MainTexture()
    {
        return GlyphAtlas::Shared().texture().get();
    }

    bool Text::Populate(Mesh& mesh, const DrawContext& context)
    {
        // Only the state tint is passed, since SetColor has already given the block the text's own
        // colour and the context carries the opacity.
        Color tint = StateTint();
        return _block.Append(mesh, context, rectTransform().rect(), tint);
    }
}
