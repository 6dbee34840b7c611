#pragma once

#include "platform/render/PixelImage.h"

#include <memory>

namespace Platform
{
    enum class FontStyle : int
    {
        Regular = 0,
        Bold = 1,
    };

    // Vertical measures of a font at a pixel size: ascent above and descent below the baseline
    // (both positive) and the distance between baselines.
    struct FontMetrics
    {
        float Ascent = 0;
        float Descent = 0;
        float LineHeight = 0;
    };

    // One character's measures at a pixel size: the pen's advance and the box its ink covers,
    // relative to the pen on the baseline (y up).
    struct GlyphMetrics
    {
        bool Found = false;
        float Advance = 0;
        int MinX = 0;
        int MaxX = 0;
        int MinY = 0;
        int MaxY = 0;
    };

    // One character's ink: a white image whose alpha is the coverage, and where its top-left
    // corner sits relative to the pen on the baseline (x right, y up).
    struct GlyphBitmap
    {
        PixelImage Image;
        int Left = 0;
        int Top = 0;
    };

    // Measures and rasterises text. Sizes are in pixels.
    class IFontEngine
    {
    public:
        virtual ~IFontEngine() = default;

        virtual FontMetrics Metrics(FontStyle style, int size) = 0;
        virtual GlyphMetrics Glyph(FontStyle style, int size, char32_t character) = 0;
        virtual float Kerning(FontStyle style, int size, char32_t left, char32_t right) = 0;
        virtual GlyphBitmap Rasterize(FontStyle style, int size, char32_t character) = 0;
    };

    // A font with fixed proportions and block-shaped characters, so that layout in headless
    // runs is the same on every machine: every character advances 0.6 of the size.
    class FixedFontEngine : public IFontEngine
    {
    public:
        FontMetrics Metrics(FontStyle style, int size) override;
        GlyphMetrics Glyph(FontStyle style, int size, char32_t character) override;
        float Kerning(FontStyle, int, char32_t, char32_t) override { return 0; }
        GlyphBitmap Rasterize(FontStyle style, int size, char32_t character) override;
    };

    // The font engine text is laid out and drawn with: the fixed one until a back end installs
    // its own.
    class Fonts
    {
    public:
        static IFontEngine& Engine();
        static void Install(std::shared_ptr<IFontEngine> engine);
    };
}
