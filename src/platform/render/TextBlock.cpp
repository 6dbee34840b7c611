/*
 * Keeps a text with its settings and turns it into glyph quads. Setters only mark the layout as
 * stale; it is made again when Layout or Append next needs it, or when the area's size changes.
 * Colours of single characters belong to one layout and go when it is replaced, so they are set
 * after Layout and before an Append with the same area size.
 */
#include "platform/render/TextBlock.h"

#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
    void TextBlock::Invalidate()
    {
        _valid = false;
        _glyphColors.clear();
    }

    void TextBlock::SetText(std::string text)
    {
        if (text != _text)
        {
            _text = std::move(text);
            Invalidate();
        }
    }

    void TextBlock::SetStyle(const TextStyle& style)
    {
        // There is no comparison here: setting an equal style also drops the layout and the
        // characters' own colours.
        _style = style;
        Invalidate();
    }

    void TextBlock::SetRichText(bool rich)
    {
        if (rich != _rich)
        {
            _rich = rich;
            Invalidate();
        }
    }

    void TextBlock::SetBaseColor(Color color)
    {
        if (!(color == _color))
        {
            // The base colour goes into the characters' tints during parsing, so a new one needs a
            // new layout.
            _color = color;
            Invalidate();
        }
    }

    const TextLayoutResult& TextBlock::Layout(Vector2 area)
    {
        if (!_valid || !(area == _area))
        {
            // Characters may move to other places: their own colours go.
            _glyphColors.clear();
            _layout = LayoutText(ParseRichText(_text, _color.ToColor32(), _rich), _style, area, Fonts::Engine());
            _area = area;
            _valid = true;
        }
        return _layout;
    }

    void TextBlock::SetGlyphColor(int glyph, Color32 color)
    {
        _glyphColors[glyph] = color;
    }

    bool TextBlock::Append(Mesh& mesh, const DrawContext& context, Rect area, Color tint)
    {
        const TextLayoutResult& layout = Layout(area.size());
        if (layout.Glyphs.empty())
        {
            return false;
        }
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        const int pixels =
            std::clamp(static_cast<int>(std::lround(layout.FontSize * context.PixelsPerLocalUnit())), 4, 300);
        // Taken from the rounded and clamped pixel size, so quads keep the layout's size: at 400
        // pixels wanted, 300 are rasterised and each is drawn 4/3 as large.
        const float unitsPerPixel = layout.FontSize / pixels;
        bool drawn = false;
        for (std::size_t i = 0; i < layout.Glyphs.size(); ++i)
        {
            const LaidGlyph& g = layout.Glyphs[i];
            const GlyphAtlas::Glyph& glyph = atlas.Get(_style.Style, pixels, g.Character);
            if (glyph.Width == 0)
            {
                continue;
            }
            // The key is the position in layout.Glyphs, not the glyph's Index, which also counts
            // line breaks.
            const auto custom = _glyphColors.find(static_cast<int>(i));
            Color color = (custom != _glyphColors.end() ? custom->second : g.Tint).ToColor();
            color = color * tint;
            color.a *= context.Alpha;
            const float x = area.x + g.Origin.x + glyph.Left * unitsPerPixel;
            const float top = area.y + g.Origin.y + glyph.Top * unitsPerPixel;
            const Rect quad(x, top - glyph.Height * unitsPerPixel, glyph.Width * unitsPerPixel,
                            glyph.Height * unitsPerPixel);
            mesh.AddQuad(context.ToScreen, quad, glyph.Uv, color.ToColor32());
            drawn = true;
        }
        return drawn;
    }
}
