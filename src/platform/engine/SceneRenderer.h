#pragma once

#include "platform/scene/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteMesh.h"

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

    // Draws the loaded scenes each frame.
    class SceneRenderer
    {
    public:
        void Draw(const SceneManager& scenes, IRenderDevice& device);

        // What the last frame drew: draw calls of renderers and of interface graphics.
        int RendererDraws() const { return _rendererDraws; }
        int GraphicDraws() const { return _graphicDraws; }

    private:
        void DrawCanvas(const SceneContents::CanvasPass& pass, IRenderDevice& device);

        Mesh _mesh;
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
