#pragma once

#include "platform/scene/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteMesh.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform
{
    class Camera;
    class Canvas;
    class Graphic;
    class Renderer;
    class SceneManager;
    class SceneObject;

    // What the loaded scenes show, in the order it is drawn: cameras by depth with their
    // renderers sorted (sorting layer, order in layer, farther first, then tree order), then
    // screen canvases by sorting order, each with its graphics in tree order. Only active
    // objects and enabled components count.
    struct SceneContents
    {
        struct CanvasPass
        {
            Canvas* Root;
            std::vector<Graphic*> Graphics;
        };
        struct CameraPass
        {
            Camera* View;
            std::vector<Renderer*> Renderers;
            // Camera canvases drawn after this camera's world.
            std::vector<CanvasPass> Canvases;
        };

        std::vector<CameraPass> Cameras;
        // Overlay canvases and camera canvases without a camera, drawn last.
        std::vector<CanvasPass> Overlays;

        static SceneContents Collect(const SceneManager& scenes);
    };

    // The device calls of one frame, in order: clips and triangles, the triangles of every draw
    // kept in one buffer.
    struct FrameRecord
    {
        struct Command
        {
            // A clip change (Clip is the new limit) or a draw of Vertex/IndexCount from First*.
            bool IsClip = false;
            std::optional<Rect> Clip;
            const Texture* Source = nullptr;
            // What the texture was when drawn: a frame is the same only with the same pixels.
            std::uint64_t TextureId = 0;
            std::uint32_t TextureVersion = 0;
            int FirstVertex = 0;
            int VertexCount = 0;
            int FirstIndex = 0;
            int IndexCount = 0;
        };

        std::vector<Command> Commands;
        std::vector<RenderVertex> Vertices;
        std::vector<int> Indices;
        float PixelsPerUnit = 0;

        void Clear();
        void AddClip(const std::optional<Rect>& area);
        void AddDraw(const Texture* texture, const Mesh& mesh);
        // The same calls with the same triangles and textures.
        bool SameAs(const FrameRecord& other) const;
        // The last draw that covers the whole of `area` with one opaque colour, with what was
        // clipped then; everything before it is hidden. None when no draw does.
        std::optional<std::size_t> LastCover(Rect area) const;
        // Sends the calls from `first` on; the clip that held at `first` is set first.
        void Replay(IRenderDevice& device, std::size_t first = 0) const;
    };

    // Draws the loaded scenes each frame.
    class SceneRenderer
    {
    public:
        // Draws the frame whatever it shows.
        void Draw(const SceneManager& scenes, IRenderDevice& device);
        // Draws the frame only when it differs from the last one drawn this way, or when forced
        // (the window lost its pixels, a capture is due); answers whether it drew. What lies
        // under an opaque cover of the whole screen is not sent.
        bool DrawChanged(const SceneManager& scenes, IRenderDevice& device, bool force);

        // What the last frame drew: draw calls of renderers and of interface graphics.
        int RendererDraws() const { return _rendererDraws; }
        int GraphicDraws() const { return _graphicDraws; }

    private:
        void Record(const SceneManager& scenes, IRenderDevice& device);
        void RecordCanvas(const SceneContents::CanvasPass& pass, IRenderDevice& device);

        Mesh _mesh;
        FrameRecord _frame;
        FrameRecord _shown;
        bool _shownValid = false;
        int _rendererDraws = 0;
        int _graphicDraws = 0;
    };

    // Finds what a screen point touches: the topmost interface element that takes touches,
    // else the topmost 2D collider seen by a camera.
    class SceneHitTester : public IHitTester
    {
    public:
        explicit SceneHitTester(const SceneManager& scenes) : _scenes(scenes) {}

        SceneObject* Raycast(Vector2 position) override;
        SceneObject* RaycastInterface(Vector2 position) const;
        SceneObject* RaycastColliders(Vector2 position) const;

    private:
        const SceneManager& _scenes;
    };
}
