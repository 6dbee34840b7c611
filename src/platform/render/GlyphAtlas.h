#pragma once

#include "platform/render/FontEngine.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <tuple>

namespace Platform
{
    // Rasterised characters packed into one texture, made on first use at the pixel size they
    // are shown at and written straight into the texture's pixels. When the texture is full it
    // starts over (Generation() changes).
    class GlyphAtlas
    {
    public:
        struct Glyph
        {
            // Where it lies in the texture (0..1, v down); empty for characters without ink.
            Rect Uv;
            int Width = 0;
            int Height = 0;
            // The ink's top-left corner relative to the pen on the baseline (y up), in pixels.
            int Left = 0;
            int Top = 0;
        };

        explicit GlyphAtlas(int size = 1024);

        // The atlas texts are drawn from.
        static GlyphAtlas& Shared();

        const Glyph& Get(FontStyle style, int pixelSize, char32_t character);
        // The texture, with every glyph made so far.
        const std::shared_ptr<Texture>& texture() const { return _texture; }
        int Generation() const { return _generation; }
        std::size_t Count() const { return _glyphs.size(); }

    private:
        void Reset();

        int _size;
        std::shared_ptr<Texture> _texture;
        int _generation = 0;
        const IFontEngine* _engine = nullptr;
        int _shelfX = 0;
        int _shelfY = 0;
        int _shelfHeight = 0;
        std::map<std::tuple<int, int, char32_t>, Glyph> _glyphs;
    };
}
