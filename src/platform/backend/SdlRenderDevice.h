#pragma once

#include "platform/scene/Letterbox.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform
{
    // Draws the engine's triangles with an SDL renderer, the design space letterboxed into the
    // renderer's output. Textures are uploaded on first use; a painted texture is painted at
    // the resolution it is shown at and painted again, larger, when it is shown larger.
    class SdlRenderDevice : public IRenderDevice
    {
    public:
        explicit SdlRenderDevice(SDL_Renderer* renderer);
        ~SdlRenderDevice() override;
        SdlRenderDevice(const SdlRenderDevice&) = delete;
        SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

        void BeginFrame(Color clear) override;
        bool BeginCoveredFrame() override;
        void SetClip(const std::optional<Rect>& area) override;
        void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                           int indexCount) override;
        void EndFrame() override;
        float PixelsPerUnit() const override { return _screen.Scale; }
        void RequestCapture() override { _captureRequested = true; }
        std::optional<PixelImage> TakeCapture() override;

        // The colour of the bars beside the design space.
        void SetBarColor(Color color) { _bars = color; }
        const Letterbox& Screen() const { return _screen; }
        // Reads the window's size again; each frame does, and so does each poll of events, for
        // the frames that are not drawn.
        void UpdateScreen();
        // The scale a texture is uploaded at (0 when it is not uploaded); for tests.
        float UploadedScale(const Texture& texture) const;
        std::size_t UploadedTextures() const { return _textures.size(); }

    private:
        struct Upload
        {
            std::weak_ptr<const Texture> Owner;
            SDL_Texture* Handle = nullptr;
            std::uint32_t Version = 0;
            float Scale = 0;
        };

        SDL_Texture* Prepare(const Texture& texture, float wantedScale);
        // The start of every frame: the window's size, textures no longer used, no clip.
        void StartFrame();
        void DropExpired();

        SDL_Renderer* _renderer;
        // SDL's software rasteriser leaves gaps between triangles that share an edge at most
        // fractional positions; with it, vertices are put on whole pixels, where it tiles
        // exactly.
        bool _snap = false;
        Letterbox _screen;
        Color _bars = Color::Black();
        std::unordered_map<std::uint64_t, Upload> _textures;
        std::vector<float> _xy;
        std::vector<float> _uv;
        std::vector<SDL_Color> _colors;
        bool _captureRequested = false;
        std::optional<PixelImage> _capture;
        int _frames = 0;
    };
}
