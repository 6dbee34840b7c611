/*
 * Caches rasterised characters in one square texture, filled in shelves from left to right and
 * then downwards. Get looks up style, size and character; on a miss it rasterises, finds a place,
 * copies the pixels and stores the entry. When no shelf fits, everything is cleared and the
 * generation goes up, so earlier Glyph references and texture coordinates no longer hold.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>

namespace Platform
{
    namespace
    {
        // Empty texels on each side of a glyph, so that filtering at its edge does not pick up a
        // neighbour.
        constexpr int Padding = 1;

        // Empty texels are white and transparent, so filtering at a glyph's edge never darkens it.
        PixelImage Empty(int size)
        {
            return PixelImage(size, size, {255, 255, 255, 0});
        }
    }

    GlyphAtlas::GlyphAtlas(int size) : _size(size), _texture(Texture::FromPixels("GlyphAtlas", Empty(size)))
    {
    }

    GlyphAtlas& GlyphAtlas::Shared()
    {
        static GlyphAtlas atlas;
        return atlas;
    }

    void GlyphAtlas::Reset()
    {
        _glyphs.clear();
        _texture->SetPixels(Empty(_size));
        _shelfX = 0;
        _shelfY = 0;
        _shelfHeight = 0;
        ++_generation;
    }

    const GlyphAtlas::Glyph& GlyphAtlas::Get(FontStyle style, int pixelSize, char32_t character)
    {
        IFontEngine& engine = Fonts::Engine();
        // The key below does not name the engine, so a change of engine must empty the cache. On
        // the first call there is nothing to clear.
        if (&engine != _engine)
        {
            // Glyphs of another font engine are of no use.
            if (_engine)
            {
                Reset();
            }
            _engine = &engine;
        }
        const auto key = std::make_tuple(static_cast<int>(style), pixelSize, character);
        if (const auto it = _glyphs.find(key); it != _glyphs.end())
        {
            return it->second;
        }
        GlyphBitmap bitmap = engine.Rasterize(style, pixelSize, character);
        // An empty image may just be a blank; only a character the engine does not know is
        // replaced by U+FFFD.
        if (bitmap.Image.Empty() && character != U' ' && !engine.Glyph(style, pixelSize, character).Found)
        {
            bitmap = engine.Rasterize(style, pixelSize, U'\uFFFD');
        }
        Glyph glyph;
        glyph.Left = bitmap.Left;
        glyph.Top = bitmap.Top;
        const int w = bitmap.Image.Width();
        const int h = bitmap.Image.Height();
        // A glyph without ink or too big for the texture keeps zero sizes, but is still stored, so
        // it is not rasterised again.
        if (w > 0 && h > 0 && w + 2 * Padding <= _size && h + 2 * Padding <= _size)
        {
            if (_shelfX + w + 2 * Padding > _size)
            {
                _shelfY += _shelfHeight;
                _shelfX = 0;
                _shelfHeight = 0;
            }
            // Checked after the shelf change, which may have moved _shelfY. Reset puts the shelf
            // back at the origin, and this glyph goes there.
            if (_shelfY + h + 2 * Padding > _size)
            {
                Reset();
            }
            const int x = _shelfX + Padding;
            const int y = _shelfY + Padding;
            _texture->EditPixels([&](PixelImage& pixels) {
                for (int row = 0; row < h; ++row)
                {
                    const std::uint8_t* from = bitmap.Image.Data() + static_cast<std::size_t>(row) * w * 4;
                    std::copy(from, from + w * 4, pixels.Data() + (static_cast<std::size_t>(y + row) * _size + x) * 4);
                }
            });
            // A 10 by 14 glyph in an empty atlas lands at (1, 1), moves _shelfX to 12 and makes
            // the shelf 16 high.
            _shelfX += w + 2 * Padding;
            _shelfHeight = std::max(_shelfHeight, h + 2 * Padding);
            glyph.Width = w;
            glyph.Height = h;
            glyph.Uv = Rect(static_cast<float>(x) / _size, static_cast<float>(y) / _size, static_cast<float>(w) / _size,
                            static_cast<float>(h) / _size);
        }
        // Map entries do not move when others are added, so the reference holds until the next
        // Reset.
        return _glyphs.emplace(key, glyph).first->second;
    }
}
