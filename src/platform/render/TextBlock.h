#pragma once

#include "platform/math/Color.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SpriteMesh.h"
#include "platform/render/TextLayout.h"

#include <map>
#include <string>

namespace Platform
{
    // A text's settings, its layout (made again only when something changes) and its
    // triangles. Shared by interface texts and world texts.
    class TextBlock
    {
    public:
        const std::string& text() const { return _text; }
        void SetText(std::string text);
        const TextStyle& Style() const { return _style; }
        void SetStyle(const TextStyle& style);
        // Changes part of the style: Restyle([&](TextStyle& s) { s.FontSize = 40; }).
        template <typename Change>
        void Restyle(Change change)
        {
            TextStyle style = _style;
            change(style);
            SetStyle(style);
        }
        bool RichText() const { return _rich; }
        void SetRichText(bool rich);
        Color BaseColor() const { return _color; }
        void SetBaseColor(Color color);

        // The layout for an area of that size.
        const TextLayoutResult& Layout(Vector2 area);
        // Colours one laid-out character (by its position in Layout().Glyphs) until the text
        // or its colour changes.
        void SetGlyphColor(int glyph, Color32 color);

        // Appends the characters' quads; `area` is the text's rectangle in its own space.
        // Returns false when there is nothing to draw.
        bool Append(Mesh& mesh, const DrawContext& context, Rect area, Color tint);

    private:
        void Invalidate();

        std::string _text;
        TextStyle _style;
        bool _rich = true;
        Color _color = Color::White();
        bool _valid = false;
        Vector2 _area;
        TextLayoutResult _layout;
        std::map<int, Color32> _glyphColors;
    };
}
