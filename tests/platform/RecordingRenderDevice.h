/*
 * Takes the place of a real render device by copying each draw call into memory, where a test can
 * look at it. BeginFrame empties the list, so the draws stay readable after EndFrame until the
 * next frame begins. Clips and capture requests are ignored.
 */
#pragma once

#include "platform/render/RenderDevice.h"

#include <string>
#include <vector>

namespace Platform::Testing
{
    // Keeps every draw call of a frame: which texture, which vertices.
    class RecordingRenderDevice : public IRenderDevice
    {
    public:
        struct Draw
        {
            // Empty for a draw without a texture, so Of("") finds those.
            std::string Texture;
            std::vector<RenderVertex> Vertices;
            std::vector<int> Indices;
        };

        void BeginFrame(Color) override { Draws.clear(); }
        void SetClip(const std::optional<Rect>&) override {}
        void DrawTriangles(const Platform::Texture* texture, const RenderVertex* vertices, int vertexCount,
                           const int* indices, int indexCount) override
        {
            // Copies the arrays, since the caller may reuse its buffers after the call.
            Draws.push_back({texture ? texture->Name() : std::string(),
                             {vertices, vertices + vertexCount},
                             {indices, indices + indexCount}});
        }
        void EndFrame() override {}
        float PixelsPerUnit() const override { return 0.5f; }
        void RequestCapture() override {}
        std::optional<PixelImage> TakeCapture() override { return std::nullopt; }

        // The draws of one texture, in order.
        std::vector<const Draw*> Of(const std::string& texture) const
        {
            // These point into Draws, so they hold only until the next draw or BeginFrame.
            std::vector<const Draw*> found;
            for (const Draw& d : Draws)
            {
                if (d.Texture == texture)
                {
                    found.push_back(&d);
                }
            }
            return found;
        }

        std::vector<Draw> Draws;
    };
}
