#include "platform/engine/SceneRenderer.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Platform
{
    namespace
    {
        struct Collector
        {
            std::vector<Camera*> Cameras;
            std::vector<Renderer*> Renderers;
            std::vector<BoxCollider2D*> Colliders;
            std::vector<SceneContents::CanvasPass> Canvases;

            void Visit(SceneObject& object, int canvas)
            {
                if (!object.ActiveSelf() || object.IsDestroyed())
                {
                    return;
                }
                for (Component* component : object.Components())
                {
                    if (!component->Enabled() || component->IsDestroyed())
                    {
                        continue;
                    }
                    if (auto* camera = dynamic_cast<Camera*>(component))
                    {
                        Cameras.push_back(camera);
                    }
                    else if (auto* renderer = dynamic_cast<Renderer*>(component))
                    {
                        Renderers.push_back(renderer);
                    }
                    else if (auto* collider = dynamic_cast<BoxCollider2D*>(component))
                    {
                        Colliders.push_back(collider);
                    }
                    else if (auto* root = dynamic_cast<Canvas*>(component); root && canvas < 0 && root->IsRootCanvas() &&
                                                                              root->renderMode() != Canvas::RenderMode::WorldSpace)
                    {
                        canvas = static_cast<int>(Canvases.size());
                        Canvases.push_back({root, {}});
                    }
                }
                if (canvas >= 0)
                {
                    for (Graphic* graphic : object.GetComponents<Graphic>())
                    {
                        if (graphic->Enabled())
                        {
                            Canvases[canvas].Graphics.push_back(graphic);
                        }
                    }
                }
                for (SceneObject* child : object.Children())
                {
                    Visit(*child, canvas);
                }
            }
        };

        Collector CollectAll(const SceneManager& scenes)
        {
            Collector collector;
            for (Scene* scene : scenes.LoadedScenes())
            {
                for (SceneObject* root : scene->RootObjects())
                {
                    collector.Visit(*root, -1);
                }
            }
            return collector;
        }

        Affine2D WorldOf(const SceneObject& object)
        {
            const auto* t = object.GetComponent<Transform>();
            return t ? t->LocalToWorld() : Affine2D();
        }

        float DepthOf(const SceneObject& object)
        {
            const auto* t = object.GetComponent<Transform>();
            return t ? t->Position().z : 0.0f;
        }

        std::vector<Camera*> ByDepth(std::vector<Camera*> cameras)
        {
            std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
            return cameras;
        }

        // Draws a graphic or renderer through the shared mesh.
        template <typename Drawable>
        bool Submit(Drawable& drawable, Mesh& mesh, const DrawContext& context, IRenderDevice& device)
        {
            mesh.Clear();
            if (!drawable.Populate(mesh, context) || mesh.Empty())
            {
                return false;
            }
            // The texture is asked for after the triangles: a text adds its glyphs to the atlas then.
            device.DrawTriangles(drawable.MainTexture(), mesh.Vertices.data(), static_cast<int>(mesh.Vertices.size()),
                                 mesh.Indices.data(), static_cast<int>(mesh.Indices.size()));
            return true;
        }

        // The camera passes in depth order, still without their renderers, and each screen
        // canvas by sorting order under the camera that draws it, else among the overlays.
        SceneContents Arrange(const std::vector<Camera*>& camerasByDepth, std::vector<SceneContents::CanvasPass> canvases)
        {
            SceneContents contents;
            for (Camera* camera : camerasByDepth)
            {
                contents.Cameras.push_back({camera, {}, {}});
            }
            std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
                return a.Root->SortingOrder() < b.Root->SortingOrder();
            });
            for (SceneContents::CanvasPass& canvas : canvases)
            {
                Camera* camera = canvas.Root->renderMode() == Canvas::RenderMode::ScreenSpaceCamera ? canvas.Root->WorldCamera()
                                                                                                     : nullptr;
                auto owner = std::find_if(contents.Cameras.begin(), contents.Cameras.end(),
                                          [camera](const auto& pass) { return pass.View == camera; });
                if (camera && owner != contents.Cameras.end())
                {
                    owner->Canvases.push_back(std::move(canvas));
                }
                else
                {
                    contents.Overlays.push_back(std::move(canvas));
                }
            }
            return contents;
        }

        // The topmost graphic under the point that takes touches: back to front of the
        // drawing order, since what was drawn last is on top.
        SceneObject* TopGraphic(const SceneContents& contents, Vector2 position)
        {
            std::vector<const SceneContents::CanvasPass*> order;
            for (const auto& pass : contents.Cameras)
            {
                for (const auto& canvas : pass.Canvases)
                {
                    order.push_back(&canvas);
                }
            }
            for (const auto& canvas : contents.Overlays)
            {
                order.push_back(&canvas);
            }
            for (auto pass = order.rbegin(); pass != order.rend(); ++pass)
            {
                const auto& graphics = (*pass)->Graphics;
                for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
                {
                    Graphic* g = *it;
                    if (g->RaycastTarget() && g->IsActiveAndEnabled() && CanvasGroup::RaycastsAt(g->Object()) && g->Contains(position))
                    {
                        return &g->Object();
                    }
                }
            }
            return nullptr;
        }

        // The topmost collider under the point, through the deepest camera whose view holds it.
        SceneObject* TopCollider(const std::vector<Camera*>& camerasByDepth, const std::vector<BoxCollider2D*>& colliders,
                                 Vector2 position)
        {
            for (auto camera = camerasByDepth.rbegin(); camera != camerasByDepth.rend(); ++camera)
            {
                if (!(*camera)->PixelRect().Contains(position))
                {
                    continue;
                }
                const Vector3 world = (*camera)->ScreenToWorldPoint({position.x, position.y, 0});
                BoxCollider2D* best = nullptr;
                auto rank = [](const BoxCollider2D* c) {
                    const Renderer* r = c->Object().GetComponent<Renderer>();
                    return r ? std::make_pair(SortingLayer::GetLayerValueFromID(r->SortingLayerID()), r->SortingOrder())
                             : std::make_pair(-1, 0);
                };
                for (BoxCollider2D* collider : colliders)
                {
                    if (LayerMask::Contains((*camera)->CullingMask(), collider->Object().Layer()) &&
                        collider->OverlapPoint({world.x, world.y}) && (!best || rank(collider) >= rank(best)))
                    {
                        best = collider;
                    }
                }
                if (best)
                {
                    return &best->Object();
                }
            }
            return nullptr;
        }
    }

    SceneContents SceneContents::Collect(const SceneManager& scenes)
    {
        Collector all = CollectAll(scenes);
        SceneContents contents = Arrange(ByDepth(all.Cameras), std::move(all.Canvases));
        for (CameraPass& pass : contents.Cameras)
        {
            for (std::size_t i = 0; i < all.Renderers.size(); ++i)
            {
                if (LayerMask::Contains(pass.View->CullingMask(), all.Renderers[i]->Object().Layer()))
                {
                    pass.Renderers.push_back(all.Renderers[i]);
                }
            }
            std::stable_sort(pass.Renderers.begin(), pass.Renderers.end(), [](Renderer* a, Renderer* b) {
                const int la = SortingLayer::GetLayerValueFromID(a->SortingLayerID());
                const int lb = SortingLayer::GetLayerValueFromID(b->SortingLayerID());
                if (la != lb)
                {
                    return la < lb;
                }
                if (a->SortingOrder() != b->SortingOrder())
                {
                    return a->SortingOrder() < b->SortingOrder();
                }
                return DepthOf(a->Object()) > DepthOf(b->Object());
            });
        }
        return contents;
    }

    void SceneRenderer::DrawCanvas(const SceneContents::CanvasPass& pass, IRenderDevice& device)
    {
        for (Graphic* graphic : pass.Graphics)
        {
            DrawContext context;
            context.ToScreen = graphic->rectTransform().LocalToWorld();
            context.Alpha = CanvasGroup::AlphaAt(graphic->Object());
            context.PixelsPerScreenUnit = device.PixelsPerUnit();
            if (context.Alpha > 0 && Submit(*graphic, _mesh, context, device))
            {
                ++_graphicDraws;
            }
        }
    }

    void SceneRenderer::Draw(const SceneManager& scenes, IRenderDevice& device)
    {
        _rendererDraws = 0;
        _graphicDraws = 0;
        const SceneContents contents = SceneContents::Collect(scenes);
        device.BeginFrame(Color::Black());
        for (const auto& pass : contents.Cameras)
        {
            const Camera& camera = *pass.View;
            device.SetClip(camera.PixelRect());
            if (camera.clearFlags() == Camera::ClearFlags::SolidColor)
            {
                _mesh.Clear();
                const Rect r = camera.PixelRect();
                _mesh.AddQuad({}, r, Rect(0, 0, 1, 1), camera.BackgroundColor().WithAlpha(1).ToColor32());
                device.DrawTriangles(nullptr, _mesh.Vertices.data(), static_cast<int>(_mesh.Vertices.size()),
                                     _mesh.Indices.data(), static_cast<int>(_mesh.Indices.size()));
            }
            const Affine2D worldToScreen = camera.View().WorldToScreen();
            for (Renderer* renderer : pass.Renderers)
            {
                DrawContext context;
                context.ToScreen = worldToScreen * WorldOf(renderer->Object());
                context.PixelsPerScreenUnit = device.PixelsPerUnit();
                if (Submit(*renderer, _mesh, context, device))
                {
                    ++_rendererDraws;
                }
            }
            device.SetClip(std::nullopt);
            for (const auto& canvas : pass.Canvases)
            {
                DrawCanvas(canvas, device);
            }
        }
        for (const auto& canvas : contents.Overlays)
        {
            DrawCanvas(canvas, device);
        }
    }

    SceneObject* SceneHitTester::Raycast(Vector2 position)
    {
        // One walk of the scenes serves both tests; hit testing needs no renderer order.
        Collector all = CollectAll(_scenes);
        const std::vector<Camera*> cameras = ByDepth(std::move(all.Cameras));
        if (SceneObject* element = TopGraphic(Arrange(cameras, std::move(all.Canvases)), position))
        {
            return element;
        }
        return TopCollider(cameras, all.Colliders, position);
    }

    SceneObject* SceneHitTester::RaycastInterface(Vector2 position) const
    {
        Collector all = CollectAll(_scenes);
        return TopGraphic(Arrange(ByDepth(std::move(all.Cameras)), std::move(all.Canvases)), position);
    }

    SceneObject* SceneHitTester::RaycastColliders(Vector2 position) const
    {
        Collector all = CollectAll(_scenes);
        return TopCollider(ByDepth(std::move(all.Cameras)), all.Colliders, position);
    }
}
