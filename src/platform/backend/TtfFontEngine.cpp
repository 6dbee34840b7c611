/*
 * Measures, kerns and rasterises characters of a regular and a bold face with SDL_ttf. Each face
 * is a single font opened on first use and resized by Open whenever another size is asked for.
 * Metrics, Glyph and Kerning remember their answers by style, size and character, so a repeated
 * question does not resize the font. Rasterize remembers nothing: it renders on each call and
 * trims the result to its ink.
 */
#include "platform/backend/TtfFontEngine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Platform
{
    namespace
    {
        // Cuts the transparent rows and columns around the ink.
        GlyphBitmap Trim(GlyphBitmap bitmap)
        {
            const PixelImage& image = bitmap.Image;
            int x0 = image.Width();
            int y0 = image.Height();
            // The bounds start inside out, so the first pixel with any alpha sets all four. If x1
            // is still -1 after the scan there is no ink, as with a space, and the result is an
            // empty bitmap.
            int x1 = -1;
            int y1 = -1;
            for (int y = 0; y < image.Height(); ++y)
            {
                for (int x = 0; x < image.Width(); ++x)
                {
                    if (image.Data()[(static_cast<std::size_t>(y) * image.Width() + x) * 4 + 3] != 0)
                    {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            }
            if (x1 < 0)
            {
                return {};
            }
            // Both bounds are inclusive: ink in columns 3 to 7 makes a width of 5.
            PixelImage trimmed(x1 - x0 + 1, y1 - y0 + 1);
            for (int y = y0; y <= y1; ++y)
            {
                const std::uint8_t* from = image.Data() + (static_cast<std::size_t>(y) * image.Width() + x0) * 4;
                std::copy(from, from + trimmed.Width() * 4,
                          trimmed.Data() + static_cast<std::size_t>(y - y0) * trimmed.Width() * 4);
            }
            // The offsets move with the cut so the ink stays in place. Top is measured upwards, so
            // it shrinks: with Left 0, Top 20, x0 = 3 and y0 = 5 they become 3 and 15.
            return {std::move(trimmed), bitmap.Left + x0, bitmap.Top - y0};
        }
    }

    TtfFontEngine::TtfFontEngine(const std::string& folder)
        : _regular(folder + "/DejaVuSans.ttf"), _bold(folder + "/DejaVuSans-Bold.ttf")
    {
        // Both files are checked up front, although a face is opened only when used. This comes
        // before TTF_Init because a throwing constructor never runs the destructor, and TTF_Quit
        // would be missed.
        for (const std::string& path : {_regular, _bold})
        {
            if (!std::filesystem::is_regular_file(path))
            {
                throw std::runtime_error("Font file not found: " + path);
            }
        }
        if (TTF_Init() != 0)
        {
            throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
        }
    }

    TtfFontEngine::~TtfFontEngine()
    {
        // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
        for (Face& face : _faces)
        {
            if (face.Font)
            {
                TTF_CloseFont(face.Font);
            }
        }
        TTF_Quit();
    }

    // The returned font stays owned by the engine and is shared by all sizes of its style. The
    // next Open with another size changes it, so use it at once and don't keep it.
    TTF_Font* TtfFontEngine::Open(FontStyle style, int size)
    {
        // Sizes outside 1 to 1000 are pulled in, so 0 opens at 1. The caches use the size as
        // asked, so 2000 and 3000 get separate entries with equal values.
        size = std::clamp(size, 1, 1000);
        Face& face = _faces[style == FontStyle::Bold ? 1 : 0];
        if (!face.Font)
        {
            face.Font = TTF_OpenFont((style == FontStyle::Bold ? _bold : _regular).c_str(), size);
            if (!face.Font)
            {
                throw std::runtime_error(std::string("Can't open font: ") + TTF_GetError());
            }
            TTF_SetFontHinting(face.Font, TTF_HINTING_LIGHT);
            TTF_SetFontKerning(face.Font, 1);
            face.Size = size;
        }
        else if (face.Size != size)
        {
            if (TTF_SetFontSize(face.Font, size) != 0)
            {
                throw std::runtime_error(std::string("Can't size the font: ") + TTF_GetError());
            }
            // Recorded only after SDL_ttf accepted the size, so a failed change is tried again
            // next time.
            face.Size = size;
        }
        return face.Font;
    }

    FontMetrics TtfFontEngine::Metrics(FontStyle style, int size)
    {
        const auto key = std::make_pair(static_cast<int>(style), size);
        if (const auto it = _metrics.find(key); it != _metrics.end())
        {
            return it->second;
        }
        TTF_Font* font = Open(style, size);
        // SDL_ttf gives the descent as a negative number below the baseline; it is kept here as a
        // positive distance, -7 becoming 7.
        const FontMetrics metrics{static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
                                  static_cast<float>(TTF_FontLineSkip(font))};
        return _metrics.emplace(key, metrics).first->second;
    }

    // A character the font lacks is remembered too, with Found unset, so it is looked up only
    // once.
    GlyphMetrics TtfFontEngine::Glyph(FontStyle style, int size, char32_t character)
    {
        const auto key = std::make_tuple(static_cast<int>(style), size, character);
        if (const auto it = _glyphs.find(key); it != _glyphs.end())
        {
            return it->second;
        }
        TTF_Font* font = Open(style, size);
        GlyphMetrics g;
        int advance = 0;
        if (TTF_GlyphIsProvided32(font, character) &&
            TTF_GlyphMetrics32(font, character, &g.MinX, &g.MaxX, &g.MinY, &g.MaxY, &advance) == 0)
        {
            g.Found = true;
            g.Advance = static_cast<float>(advance);
        }
        else
        {
            // A failed call may have filled in some of the bounds, so all are reset.
            g = {};
        }
        return _glyphs.emplace(key, g).first->second;
    }

    // The order of the pair is part of the key, since "AV" and "VA" may be kerned differently.
    float TtfFontEngine::Kerning(FontStyle style, int size, char32_t left, char32_t right)
    {
        const auto key = std::make_tuple(static_cast<int>(style), size, left, right);
        if (const auto it = _kerning.find(key); it != _kerning.end())
        {
            return it->second;
        }
        const auto kerning = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Open(style, size), left, right));
        return _kerning.emplace(key, kerning).first->second;
    }

    // Returns an empty bitmap when the font lacks the character or a rendering step fails; only
    // Open throws.
    GlyphBitmap TtfFontEngine::Rasterize(FontStyle style, int size, char32_t character)
    {
        TTF_Font* font = Open(style, size);
        GlyphBitmap bitmap;
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (!TTF_GlyphIsProvided32(font, character) ||
            TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) != 0)
        {
            return bitmap;
        }
        // Rendered in white with the coverage in alpha, so a vertex tint can give it any colour.
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, character, SDL_Color{255, 255, 255, 255});
        if (!rendered)
        {
            return bitmap;
        }
        // Blended glyphs come in another channel order; Trim relies on alpha being the fourth
        // byte. The first surface is freed before the check, so it doesn't leak if the conversion
        // fails.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface)
        {
            return bitmap;
        }
        // The surface's top row is the ascent line; a glyph reaching left of the pen starts there.
        bitmap.Left = std::min(0, minX);
        bitmap.Top = TTF_FontAscent(font);
        bitmap.Image = PixelImage(surface->w, surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y)
        {
            // Rows are copied one at a time because a surface's pitch may be larger than width *
            // 4, while the image is packed.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::copy(row, row + surface->w * 4, bitmap.Image.Data() + static_cast<std::size_t>(y) * surface->w * 4);
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return Trim(std::move(bitmap));
    }
}
