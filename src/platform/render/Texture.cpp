/*
 * Holds a picture that is either painted on demand at a given scale or stored as pixels; whether a
 * paint function is set decides which. Stored pixels can be replaced or edited, and each success
 * raises the version, by which a holder of an older copy can tell that it is stale. Painted
 * textures refuse both.
 */
#include "platform/render/Texture.h"

#include "utilities/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform
{
    namespace
    {
        // Atomic, so textures made on different threads get different ids. Counting starts at 1.
        std::atomic<std::uint64_t> NextId{1};
    }

    Texture::Texture(std::string name, int width, int height)
        : _name(std::move(name)), _width(width), _height(height), _id(NextId++)
    {
        if (width <= 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("width", width);
        }
        if (height <= 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("height", height);
        }
    }

    std::shared_ptr<Texture> Texture::Painted(std::string name, int width, int height, PaintFunction paint)
    {
        if (!paint)
        {
            throw Korvane::Utilities::ArgumentNullException("paint");
        }
        std::shared_ptr<Texture> texture(new Texture(std::move(name), width, height));
        texture->_paint = std::move(paint);
        return texture;
    }

    std::shared_ptr<Texture> Texture::FromPixels(std::string name, PixelImage pixels)
    {
        // An empty image still gets a size of 1 by 1, which the constructor accepts and which
        // callers can divide by.
        std::shared_ptr<Texture> texture(
            new Texture(std::move(name), std::max(1, pixels.Width()), std::max(1, pixels.Height())));
        texture->_pixels = std::move(pixels);
        return texture;
    }

    PixelImage Texture::Paint(float scale) const
    {
        if (_paint)
        {
            // Only painted textures follow `scale`; stored pixels come back at their own size.
            return _paint(scale);
        }
        return _pixels;
    }

    void Texture::SetPixels(PixelImage pixels)
    {
        if (_paint)
        {
            throw Korvane::Utilities::InvalidOperationException("A painted texture has no pixels to replace");
        }
        // The size is read before the move below empties `pixels`.
        _width = std::max(1, pixels.Width());
        _height = std::max(1, pixels.Height());
        _pixels = std::move(pixels);
        ++_version;
    }

    void Texture::EditPixels(const std::function<void(PixelImage&)>& edit)
    {
        if (_paint)
        {
            throw Korvane::Utilities::InvalidOperationException("A painted texture has no pixels to change");
        }
        const int width = _pixels.Width();
        const int height = _pixels.Height();
        edit(_pixels);
        if (_pixels.Width() != width || _pixels.Height() != height)
        {
            throw Korvane::Utilities::InvalidOperationException("Changing a texture's pixels keeps their size");
        }
        ++_version;
    }

    float Texture::ResolutionFor(float pixelsPerUnit)
    {
        if (!(pixelsPerUnit > 0))
        {
            return 0.125f;
        }
        // Rounds up to eighths, so nearby scales share one resolution: 0.3 becomes 0.375. The
        // small subtraction stops rounding noise just above 1 from giving 1.125.
        const float stepped = std::ceil(pixelsPerUnit * 8.0f - 1e-4f) / 8.0f;
        return std::clamp(stepped, 0.125f, 2.0f);
    }

    int Texture::PixelSize(int designSize, float scale)
    {
        // Rounds up, so 100 at 0.375 takes 38 pixels.
        return std::max(1, static_cast<int>(std::ceil(designSize * scale - 1e-4f)));
    }
}
