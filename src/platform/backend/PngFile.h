#pragma once

#include "platform/render/PixelImage.h"

#include <string>

namespace Platform
{
    // PNG files through SDL2_image. Both throw std::runtime_error with the reason on failure.
    class PngFile
    {
    public:
        static void Write(const PixelImage& image, const std::string& path);
        static PixelImage Read(const std::string& path);
    };
}
