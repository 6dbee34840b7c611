/*
 * Tallies frames, draw calls and triangles without drawing; BeginFrame restarts the per-frame
 * counts while the running frame total carries on.
 */
#include "platform/render/RenderDevice.h"

namespace Platform
{
    void NullRenderDevice::BeginFrame(Color)
    {
        _frame = {};
        _frame.Frames = ++_frames;
    }

    void NullRenderDevice::DrawTriangles(const Texture*, const RenderVertex*, int, const int*, int indexCount)
    {
        ++_frame.DrawCalls;
        _frame.Triangles += indexCount / 3;
    }
}
