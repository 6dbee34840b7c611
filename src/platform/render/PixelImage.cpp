/*
 * Stores an image as one byte array and gives bounds-checked access to single pixels. The
 * constructor fixes the size, and At and Set use the same index formula, so both depend on the
 * array holding width * height * 4 bytes.
 */
#include "platform/render/PixelImage.h"

#include "utilities/Exceptions.h"

namespace Platform
{
    PixelImage::PixelImage(int width, int height, Color32 fill)
    {
        // Tested before the casts below, which would turn a negative size into a huge one. Zero is
        // accepted and gives an empty image.
        if (width < 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("width", width);
        }
        if (height < 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("height", height);
        }
        _width = width;
        _height = height;
        _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i < _pixels.size(); i += 4)
        {
            _pixels[i] = fill.r;
            _pixels[i + 1] = fill.g;
            _pixels[i + 2] = fill.b;
            _pixels[i + 3] = fill.a;
        }
    }

    Color32 PixelImage::At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
        {
            throw Korvane::Utilities::OutOfRangeException();
        }
        // Rows follow each other without padding: in an image 10 wide, (3, 2) starts at byte (2 *
        // 10 + 3) * 4 = 92.
        const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
    }

    void PixelImage::Set(int x, int y, Color32 color)
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
        {
            throw Korvane::Utilities::OutOfRangeException();
        }
        const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
        _pixels[i] = color.r;
        _pixels[i + 1] = color.g;
        _pixels[i + 2] = color.b;
        _pixels[i + 3] = color.a;
    }
}
