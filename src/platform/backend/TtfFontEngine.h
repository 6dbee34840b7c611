#pragma once

#include "platform/render/FontEngine.h"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace Platform
{
    // Measures and rasterises text with SDL2_ttf and the DejaVu fonts: DejaVuSans for regular
    // text, DejaVuSans-Bold for bold. Each face is opened once, on first use, and set to the
    // pixel size asked for; what is measured is kept per size, so sizes can take turns cheaply.
    class TtfFontEngine : public IFontEngine
    {
    public:
        static constexpr const char* DefaultFolder = "/usr/share/fonts/truetype/dejavu";

        // Throws std::runtime_error when a font file is missing or SDL2_ttf does not start.
        explicit TtfFontEngine(const std::string& folder = DefaultFolder);
        ~TtfFontEngine() override;
        TtfFontEngine(const TtfFontEngine&) = delete;
        TtfFontEngine& operator=(const TtfFontEngine&) = delete;

        FontMetrics Metrics(FontStyle style, int size) override;
        GlyphMetrics Glyph(FontStyle style, int size, char32_t character) override;
        float Kerning(FontStyle style, int size, char32_t left, char32_t right) override;
        GlyphBitmap Rasterize(FontStyle style, int size, char32_t character) override;

    private:
        struct Face
        {
            TTF_Font* Font = nullptr;
            int Size = 0;
        };

        // The style's face at the size.
        TTF_Font* Open(FontStyle style, int size);

        std::string _regular;
        std::string _bold;
        Face _faces[2];
        std::map<std::pair<int, int>, FontMetrics> _metrics;
        std::map<std::tuple<int, int, char32_t>, GlyphMetrics> _glyphs;
        std::map<std::tuple<int, int, char32_t, char32_t>, float> _kerning;
    };
}
