#pragma once

#include "platform/render/PixelImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform
{
    // Pixels for the renderer. A painted texture is drawn by a function at the resolution it is
    // shown at (its size is given in design units, its pixels follow the window's scale); a
    // pixel texture holds fixed pixels (glyph atlases) that may be replaced or changed in place,
    // which bumps its version so the renderer uploads them again.
    class Texture : public std::enable_shared_from_this<Texture>
    {
    public:
        // Paints the texture at `scale` pixels per design unit; the image is
        // PixelSize(Width(), scale) x PixelSize(Height(), scale).
        using PaintFunction = std::function<PixelImage(float scale)>;

        static std::shared_ptr<Texture> Painted(std::string name, int width, int height, PaintFunction paint);
        static std::shared_ptr<Texture> FromPixels(std::string name, PixelImage pixels);

        const std::string& Name() const { return _name; }
        // Size in design units (pixels for a pixel texture).
        int Width() const { return _width; }
        int Height() const { return _height; }
        std::uint64_t Id() const { return _id; }
        std::uint32_t Version() const { return _version; }
        bool IsPainted() const { return static_cast<bool>(_paint); }

        // A painted texture's pixels at a scale; a pixel texture ignores the scale.
        PixelImage Paint(float scale) const;
        const PixelImage& Pixels() const { return _pixels; }
        void SetPixels(PixelImage pixels);
        // Changes a pixel texture's pixels where they are, without a copy; their size stays.
        void EditPixels(const std::function<void(PixelImage&)>& edit);

        // The scale a painted texture is drawn at for a screen of `pixelsPerUnit`: rounded up
        // to a step of 1/8 so that small window changes keep the uploaded pixels.
        static float ResolutionFor(float pixelsPerUnit);
        static int PixelSize(int designSize, float scale);

    private:
        Texture(std::string name, int width, int height);

        std::string _name;
        int _width;
        int _height;
        std::uint64_t _id;
        std::uint32_t _version = 1;
        PaintFunction _paint;
        PixelImage _pixels;
    };
}
