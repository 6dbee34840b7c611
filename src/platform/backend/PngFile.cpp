/*
 * Moves pixels between PixelImage and PNG files by way of SDL surfaces in RGBA32, which means the
 * bytes red, green, blue, alpha on any machine. Write wraps the image's own pixels and saves them,
 * while Read loads a file, converts it to that format and copies it into a new image. Surfaces are
 * freed by hand, ahead of the checks that throw.
 */
#include "platform/backend/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

namespace Platform
{
    namespace
    {
        void StartPng()
        {
            // Runs once per process, and a failure is remembered: later calls throw again without
            // a new attempt.
            static const bool started = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
            if (!started)
            {
                throw std::runtime_error(std::string("SDL_image has no PNG support: ") + IMG_GetError());
            }
        }
    }

    void PngFile::Write(const PixelImage& image, const std::string& path)
    {
        if (image.Empty())
        {
            throw std::runtime_error("Can't write an empty image to " + path);
        }
        StartPng();
        // The surface borrows the pixels without copying them, so the image must outlive it, and
        // freeing the surface leaves them alone. The cast is there because SDL takes a non-const
        // pointer.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.Data()), image.Width(), image.Height(),
                                               32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
        {
            throw std::runtime_error(std::string("Can't wrap the image: ") + SDL_GetError());
        }
        const int result = IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        if (result != 0)
        {
            throw std::runtime_error("Can't write " + path + ": " + IMG_GetError());
        }
    }

    PixelImage PngFile::Read(const std::string& path)
    {
        StartPng();
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
        {
            throw std::runtime_error("Can't read " + path + ": " + IMG_GetError());
        }
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!surface)
        {
            throw std::runtime_error(std::string("Can't convert ") + path + ": " + SDL_GetError());
        }
        PixelImage image(surface->w, surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y)
        {
            // A surface's rows may be padded, so pitch can be more than width * 4, whereas the
            // image is filled without gaps. Copying row by row skips the padding.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::copy(row, row + surface->w * 4, image.Data() + static_cast<std::size_t>(y) * surface->w * 4);
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return image;
    }
}
