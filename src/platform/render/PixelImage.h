#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <vector>

namespace Platform
{
    // An RGBA image with 8-bit channels and straight alpha, rows from the top.
    class PixelImage
    {
    public:
        PixelImage() = default;
        PixelImage(int width, int height, Color32 fill = {});

        int Width() const { return _width; }
        int Height() const { return _height; }
        bool Empty() const { return _width == 0 || _height == 0; }

        Color32 At(int x, int y) const;
        void Set(int x, int y, Color32 color);

        // Four bytes per pixel, R G B A, row after row.
        const std::uint8_t* Data() const { return _pixels.data(); }
        std::uint8_t* Data() { return _pixels.data(); }
        std::size_t ByteSize() const { return _pixels.size(); }

    private:
        int _width = 0;
        int _height = 0;
        std::vector<std::uint8_t> _pixels;
    };
}
