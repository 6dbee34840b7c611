/*
 * Implements the fixed-proportion font and holds the process-wide current engine. The fixed font
 * derives its boxes from the size alone, and Rasterize fills the box that Glyph reports, so
 * measures and pictures agree.
 */
#include "platform/render/FontEngine.h"

#include <cmath>
#include <mutex>

namespace Platform
{
    namespace
    {
        bool IsBlank(char32_t c)
        {
            return c == U' ' || c == U'\t' || c == U'\n' || c == U'\u2009' || c == U'\u00A0';
        }

        struct Installed
        {
            std::mutex Mutex;
            // Set from the start, so Engine() has something to return before the first Install.
            std::shared_ptr<IFontEngine> Engine = std::make_shared<FixedFontEngine>();
        };

        Installed& TheInstalled()
        {
            static Installed installed;
            return installed;
        }
    }

    FontMetrics FixedFontEngine::Metrics(FontStyle, int size)
    {
        // Size 20 gives ascent 15, descent 5 and line height 23.
        return {std::round(size * 0.76f), std::round(size * 0.24f), static_cast<float>(std::round(size * 1.17f))};
    }

    GlyphMetrics FixedFontEngine::Glyph(FontStyle, int size, char32_t character)
    {
        GlyphMetrics g;
        g.Found = true;
        g.Advance = std::round(size * 0.6f);
        // Blanks keep a zero box and so get an empty image, but still count as found and advance
        // the pen. At size 20 other characters advance 12 and cover x 2 to 10, y 0 to 14.
        if (!IsBlank(character))
        {
            g.MinX = static_cast<int>(std::round(size * 0.08f));
            g.MaxX = static_cast<int>(std::round(size * 0.52f));
            g.MinY = 0;
            g.MaxY = static_cast<int>(std::round(size * 0.7f));
        }
        return g;
    }

    GlyphBitmap FixedFontEngine::Rasterize(FontStyle style, int size, char32_t character)
    {
        const GlyphMetrics g = Glyph(style, size, character);
        GlyphBitmap bitmap;
        bitmap.Left = g.MinX;
        bitmap.Top = g.MaxY;
        bitmap.Image = PixelImage(g.MaxX - g.MinX, g.MaxY - g.MinY, Color32{255, 255, 255, 255});
        return bitmap;
    }

    IFontEngine& Fonts::Engine()
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.Mutex);
        // The lock covers reading the pointer, not use of the engine; the reference holds only as
        // long as something owns that engine.
        return *installed.Engine;
    }

    void Fonts::Install(std::shared_ptr<IFontEngine> engine)
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.Mutex);
        // Null brings the fixed engine back, so the pointer dereferenced in Engine() is not null.
        installed.Engine = engine ? std::move(engine) : std::make_shared<FixedFontEngine>();
    }
}
