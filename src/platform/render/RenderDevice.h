#pragma once

#include "platform/math/Color.h"
#include "platform/render/PixelImage.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/math/Vector2.h"

#include <optional>

namespace Platform
{
    // A corner of a drawn triangle: where it lies in design units (y up), where it samples its
    // texture (0..1 from the texture's top-left) and the colour that multiplies the texture.
    struct RenderVertex
    {
        Vector2 Position;
        Vector2 Uv;
        Color32 Tint;
    };

    // What the engine draws with. Between BeginFrame and EndFrame the engine sends triangles in
    // back-to-front order; the device fits the design space into its window.
    class IRenderDevice
    {
    public:
        virtual ~IRenderDevice() = default;

        virtual void BeginFrame(Color clear) = 0;
        // Begins a frame whose first triangles cover the whole design space with opaque colour,
        // so that it need not be cleared first; false when the device cannot tell its pixels
        // will all be covered (the frame is then begun with BeginFrame).
        virtual bool BeginCoveredFrame() { return false; }
        // Limits drawing to a rectangle of the design space; none lifts the limit.
        virtual void SetClip(const std::optional<Rect>& area) = 0;
        // No texture draws the tint alone.
        virtual void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) = 0;
        virtual void EndFrame() = 0;

        // Window pixels per design unit: text is rasterised at this scale.
        virtual float PixelsPerUnit() const = 0;
        // Asks for the pixels of the frame in progress: the design space as it is shown in the
        // window, read when the frame ends. TakeCapture hands them over once; none without a
        // window or when nothing was asked.
        virtual void RequestCapture() = 0;
        virtual std::optional<PixelImage> TakeCapture() = 0;
    };

    // Draws nothing and counts what it was given; the device of headless runs.
    class NullRenderDevice : public IRenderDevice
    {
    public:
        struct Counts
        {
            int Frames = 0;
            int DrawCalls = 0;
            int Triangles = 0;
        };

        void BeginFrame(Color clear) override;
        void SetClip(const std::optional<Rect>&) override {}
        void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                           int indexCount) override;
        void EndFrame() override {}
        float PixelsPerUnit() const override { return 0.5f; }
        void RequestCapture() override {}
        std::optional<PixelImage> TakeCapture() override { return std::nullopt; }

        // What the frame in progress (or the last one) drew.
        const Counts& LastFrame() const { return _frame; }
        int FramesDrawn() const { return _frames; }

    private:
        Counts _frame;
        int _frames = 0;
    };
}
