/*
 * Turns the loaded scenes into one frame of device calls, and finds the object under a screen
 * point. Both jobs start from the same tree walk and order canvases the same way, so the interface
 * element drawn on top is also the first one tested for touches. Drawing has two steps: Record
 * fills _frame with clips and triangles, then Replay sends them to the device. DrawChanged
 * compares in between with _shown, the last frame it drew, and swaps the two records after
 * drawing. Hit tests keep no state and walk the scenes anew on each call.
 */
#include "platform/engine/SceneRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cstring>

namespace Platform
{
    namespace
    {
        // Gathers everything in one depth-first walk, parents before children. The later stable
        // sorts fall back on this tree order for ties, so changing the walk changes what overlaps
        // what.
        struct Collector
        {
            std::vector<Camera*> Cameras;
            std::vector<Renderer*> Renderers;
            std::vector<BoxCollider2D*> Colliders;
            std::vector<SceneContents::CanvasPass> Canvases;

            // canvas is an index into Canvases, or -1 outside a screen canvas. An index stays good
            // when push_back moves the entries, where a pointer would dangle. It is passed by
            // value, so a canvas found here holds for this object and its descendants but not for
            // its siblings.
            void Visit(SceneObject& object, int canvas)
            {
                // Returning here skips the children as well, so one inactive object hides its
                // whole subtree.
                if (!object.ActiveSelf() || object.IsDestroyed())
                {
                    return;
                }
                // Each type is looked up on the object (kept there), in the order added.
                const auto usable = [](const Component* component) {
                    return component->Enabled() && !component->IsDestroyed();
                };
                object.ForEachComponent<Camera>([&](Camera* camera) {
                    if (usable(camera))
                    {
                        Cameras.push_back(camera);
                    }
                });
                object.ForEachComponent<Renderer>([&](Renderer* renderer) {
                    if (usable(renderer))
                    {
                        Renderers.push_back(renderer);
                    }
                });
                object.ForEachComponent<BoxCollider2D>([&](BoxCollider2D* collider) {
                    if (usable(collider))
                    {
                        Colliders.push_back(collider);
                    }
                });
                // Looked for only outside a screen canvas: a canvas nested in one gets no entry of
                // its own, and its graphics join the outer list. A world-space canvas leaves the
                // index at -1, so its graphics are not gathered here.
                if (canvas < 0)
                {
                    for (Canvas* root : object.GetComponents<Canvas>())
                    {
                        if (usable(root) && root->IsRootCanvas() &&
                            root->renderMode() != Canvas::RenderMode::WorldSpace)
                        {
                            canvas = static_cast<int>(Canvases.size());
                            Canvases.push_back({root, {}});
                            break;
                        }
                    }
                }
                if (canvas >= 0)
                {
                    object.ForEachComponent<Graphic>([&](Graphic* graphic) {
                        if (graphic->Enabled())
                        {
                            Canvases[static_cast<std::size_t>(canvas)].Graphics.push_back(graphic);
                        }
                    });
                }
                for (std::size_t i = 0; i < object.ChildCount(); ++i)
                {
                    Visit(object.Child(i), canvas);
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

        // The z that sorts renderers of equal layer and order; an object without a Transform
        // counts as z 0.
        float DepthOf(const SceneObject& object)
        {
            const auto* t = object.GetComponent<Transform>();
            return t ? t->Position().z : 0.0f;
        }

        // Takes the list by value, so Collect can pass a copy and the hit tests can move theirs
        // in. Cameras of equal depth stay in tree order, and the later one draws on top.
        std::vector<Camera*> ByDepth(std::vector<Camera*> cameras)
        {
            std::stable_sort(cameras.begin(), cameras.end(),
                             [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
            return cameras;
        }

        // Records a graphic or renderer's triangles through the shared mesh.
        template <typename Drawable>
        bool Submit(Drawable& drawable, Mesh& mesh, const DrawContext& context, FrameRecord& frame)
        {
            // The one mesh is reused for each draw, so the triangles of the draw before must go
            // first.
            mesh.Clear();
            if (!drawable.Populate(mesh, context) || mesh.Empty())
            {
                return false;
            }
            // The texture is asked for after the triangles: a text adds its glyphs to the atlas then.
            frame.AddDraw(drawable.MainTexture(), mesh);
            return true;
        }

        // Two missing clips are equal; a missing one and a rectangle are not, even if the
        // rectangle spans the screen. Sides are compared exactly, as a false difference only costs
        // a redraw.
        bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b)
        {
            return a.has_value() == b.has_value() &&
                   (!a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height));
        }

        // No clip limits nothing, so it covers any area. Touching edges count as covered.
        bool Covers(const std::optional<Rect>& clip, Rect area)
        {
            return !clip || (clip->xMin() <= area.xMin() && clip->yMin() <= area.yMin() &&
                             clip->xMax() >= area.xMax() && clip->yMax() >= area.yMax());
        }

        // The camera passes in depth order, still without their renderers, and each screen
        // canvas by sorting order under the camera that draws it, else among the overlays.
        SceneContents Arrange(const std::vector<Camera*>& camerasByDepth,
                              std::vector<SceneContents::CanvasPass> canvases)
        {
            SceneContents contents;
            for (Camera* camera : camerasByDepth)
            {
                contents.Cameras.push_back({camera, {}, {}});
            }
            // Sorting before the split below leaves each camera's list and the overlay list in
            // order without sorting them again. Canvases of equal order stay in tree order.
            std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
                return a.Root->SortingOrder() < b.Root->SortingOrder();
            });
            for (SceneContents::CanvasPass& canvas : canvases)
            {
                Camera* camera = canvas.Root->renderMode() == Canvas::RenderMode::ScreenSpaceCamera
                                     ? canvas.Root->WorldCamera()
                                     : nullptr;
                // A canvas whose camera was not collected, for example because that camera is
                // disabled, ends up among the overlays rather than vanishing.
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
            // Pointers into contents, in the order Record draws the canvases: camera by camera,
            // then the overlays.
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
                    // A graphic that fails one of these tests does not block the point; the search
                    // goes on to what lies beneath it.
                    if (g->RaycastTarget() && g->IsActiveAndEnabled() && CanvasGroup::RaycastsAt(g->Object()) &&
                        g->Contains(position))
                    {
                        return &g->Object();
                    }
                }
            }
            return nullptr;
        }

        // The topmost collider under the point, through the deepest camera whose view holds it.
        SceneObject* TopCollider(const std::vector<Camera*>& camerasByDepth,
                                 const std::vector<BoxCollider2D*>& colliders, Vector2 position)
        {
            // The camera drawn last is tried first. If it holds the point but hits no collider,
            // the one drawn before it gets its turn.
            for (auto camera = camerasByDepth.rbegin(); camera != camerasByDepth.rend(); ++camera)
            {
                if (!(*camera)->PixelRect().Contains(position))
                {
                    continue;
                }
                const Vector3 world = (*camera)->ScreenToWorldPoint({position.x, position.y, 0});
                BoxCollider2D* best = nullptr;
                // Uses the layer and order keys of drawing. Pairs compare by layer value first, so
                // (1, 0) beats (0, 5). A collider without a renderer gets -1 and loses to one on a
                // layer value of 0 or more.
                auto rank = [](const BoxCollider2D* c) {
                    const Renderer* r = c->Object().GetComponent<Renderer>();
                    return r ? std::make_pair(SortingLayer::GetLayerValueFromID(r->SortingLayerID()), r->SortingOrder())
                             : std::make_pair(-1, 0);
                };
                for (BoxCollider2D* collider : colliders)
                {
                    // On equal rank, >= lets the later collider in tree order win. The mask test
                    // leaves out objects on layers this camera does not draw.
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

    // Arrange gives the camera passes and canvases; this adds the renderers of each pass and sorts
    // them. A renderer is listed under every camera whose culling mask includes its layer, so it
    // can be drawn more than once a frame.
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
            // The keys are read once per renderer, not per comparison.
            struct Keyed
            {
                int Layer;
                int Order;
                float Depth;
                Renderer* Item;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(pass.Renderers.size());
            for (Renderer* renderer : pass.Renderers)
            {
                keyed.push_back({SortingLayer::GetLayerValueFromID(renderer->SortingLayerID()),
                                 renderer->SortingOrder(), DepthOf(renderer->Object()), renderer});
            }
            // Back to front: lower layer value, then lower order, then larger z first. With equal
            // layer and order, a renderer at z 5 is drawn before one at z 0 and lies beneath it.
            // Full ties keep tree order, which needs the stable sort.
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                if (a.Layer != b.Layer)
                {
                    return a.Layer < b.Layer;
                }
                if (a.Order != b.Order)
                {
                    return a.Order < b.Order;
                }
                return a.Depth > b.Depth;
            });
            for (std::size_t i = 0; i < keyed.size(); ++i)
            {
                pass.Renderers[i] = keyed[i].Item;
            }
        }
        return contents;
    }

    // Emptying a vector keeps its capacity, so a record filled again for a later frame can reuse
    // its buffers.
    void FrameRecord::Clear()
    {
        Commands.clear();
        Vertices.clear();
        Indices.clear();
        PixelsPerUnit = 0;
    }

    void FrameRecord::AddClip(const std::optional<Rect>& area)
    {
        Command command;
        command.IsClip = true;
        command.Clip = area;
        Commands.push_back(command);
    }

    // Appends the mesh to the shared buffers and remembers where it begins. After one quad of 4
    // vertices and 6 indices, the next draw has FirstVertex 4 and FirstIndex 6. Its indices are
    // copied unshifted and count from its own first vertex, which is how Replay hands them over.
    void FrameRecord::AddDraw(const Texture* texture, const Mesh& mesh)
    {
        Command command;
        command.Source = texture;
        command.TextureId = texture ? texture->Id() : 0;
        command.TextureVersion = texture ? texture->Version() : 0;
        // Both offsets are buffer sizes from before the inserts below, so they must be read first.
        command.FirstVertex = static_cast<int>(Vertices.size());
        command.VertexCount = static_cast<int>(mesh.Vertices.size());
        command.FirstIndex = static_cast<int>(Indices.size());
        command.IndexCount = static_cast<int>(mesh.Indices.size());
        Vertices.insert(Vertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
        Indices.insert(Indices.end(), mesh.Indices.begin(), mesh.Indices.end());
        Commands.push_back(command);
    }

    // Offsets are not compared: they are running sums of the counts, so they match when all counts
    // do. Textures are compared by id and version rather than by pointer, so new pixels in the
    // same texture count as a difference.
    bool FrameRecord::SameAs(const FrameRecord& other) const
    {
        // Padding inside a vertex could hold arbitrary bytes and make equal vertices look
        // different to memcmp, so the size is pinned here.
        static_assert(sizeof(RenderVertex) == 5 * sizeof(float), "vertices are compared as bytes");
        if (PixelsPerUnit != other.PixelsPerUnit || Commands.size() != other.Commands.size() ||
            Vertices.size() != other.Vertices.size() || Indices != other.Indices)
        {
            return false;
        }
        for (std::size_t i = 0; i < Commands.size(); ++i)
        {
            const Command& a = Commands[i];
            const Command& b = other.Commands[i];
            if (a.IsClip != b.IsClip || !SameClip(a.Clip, b.Clip) || a.TextureId != b.TextureId ||
                a.TextureVersion != b.TextureVersion || a.VertexCount != b.VertexCount || a.IndexCount != b.IndexCount)
            {
                return false;
            }
        }
        // Bytewise, 0.0 and -0.0 differ, which at worst draws a frame again. The empty test keeps
        // memcmp from being handed null pointers.
        return Vertices.empty() ||
               std::memcmp(Vertices.data(), other.Vertices.data(), Vertices.size() * sizeof(RenderVertex)) == 0;
    }

    // Follows the clip in force through the whole record and overwrites last with each match, so
    // the final match wins. Missing a cover only costs extra drawing, while a wrong match would
    // leave out things that show, hence the strict tests.
    std::optional<std::size_t> FrameRecord::LastCover(Rect area) const
    {
        std::optional<std::size_t> last;
        std::optional<Rect> clip;
        for (std::size_t i = 0; i < Commands.size(); ++i)
        {
            const Command& command = Commands[i];
            if (command.IsClip)
            {
                clip = command.Clip;
                continue;
            }
            // A texture could have see-through pixels, so only untextured quads qualify. A clip
            // smaller than the area would cut the quad off, whatever its size.
            if (command.Source || command.VertexCount != 4 || command.IndexCount != 6 || !Covers(clip, area))
            {
                continue;
            }
            const RenderVertex* v = &Vertices[static_cast<std::size_t>(command.FirstVertex)];
            const int* index = &Indices[static_cast<std::size_t>(command.FirstIndex)];
            float x0 = v[0].Position.x;
            float x1 = x0;
            float y0 = v[0].Position.y;
            float y1 = y0;
            bool opaque = true;
            // Finds the bounding box of the corners. One corner with alpha below 255 is enough to
            // let what lies beneath show through.
            for (int k = 0; k < 4; ++k)
            {
                x0 = std::min(x0, v[k].Position.x);
                x1 = std::max(x1, v[k].Position.x);
                y0 = std::min(y0, v[k].Position.y);
                y1 = std::max(y1, v[k].Position.y);
                opaque = opaque && v[k].Tint.a == 255;
            }
            // An upright rectangle: every corner on its sides, two triangles that meet along a
            // diagonal and use all four corners.
            bool upright = true;
            // The bounds are copies of corner coordinates, so exact equality works. A tilted quad
            // has a corner off the sides of its bounding box and fails.
            for (int k = 0; k < 4; ++k)
            {
                upright = upright && (v[k].Position.x == x0 || v[k].Position.x == x1) &&
                          (v[k].Position.y == y0 || v[k].Position.y == y1);
            }
            int shared = 0;
            int sharedCorners[2] = {-1, -1};
            bool used[4] = {};
            bool valid = true;
            // Must come before the indices are used to reach into used and v, which hold four
            // corners.
            for (int k = 0; k < 6; ++k)
            {
                valid = valid && index[k] >= 0 && index[k] < 4;
            }
            if (valid)
            {
                for (int k = 0; k < 6; ++k)
                {
                    used[index[k]] = true;
                }
                // Collects the corners both triangles use: indices 0, 1, 2 and 0, 2, 3 share
                // corners 0 and 2. The limit of two keeps the writes inside sharedCorners.
                for (int a = 0; a < 3; ++a)
                {
                    for (int b = 3; b < 6; ++b)
                    {
                        if (index[a] == index[b] && shared < 2)
                        {
                            sharedCorners[shared++] = index[a];
                        }
                    }
                }
            }
            // With corners (0, 0), (1080, 0), (1080, 1920) and (0, 1920), the shared corners 0 and
            // 2 differ in both x and y, so the triangles fill the rectangle. Triangles that shared
            // a side instead would overlap and leave part of it open.
            const bool diagonal = shared == 2 && v[sharedCorners[0]].Position.x != v[sharedCorners[1]].Position.x &&
                                  v[sharedCorners[0]].Position.y != v[sharedCorners[1]].Position.y;
            if (opaque && upright && valid && used[0] && used[1] && used[2] && used[3] && diagonal &&
                x0 <= area.xMin() && y0 <= area.yMin() && x1 >= area.xMax() && y1 >= area.yMax())
            {
                last = i;
            }
        }
        return last;
    }

    void FrameRecord::Replay(IRenderDevice& device, std::size_t first) const
    {
        // Starting partway skips the clips before first, so the last of them is looked up and set.
        // For clip, draw, draw with first at 2, the clip at 0 is set and only the second draw is
        // sent.
        if (first > 0)
        {
            std::optional<Rect> clip;
            for (std::size_t i = 0; i < first; ++i)
            {
                if (Commands[i].IsClip)
                {
                    clip = Commands[i].Clip;
                }
            }
            device.SetClip(clip);
        }
        for (std::size_t i = first; i < Commands.size(); ++i)
        {
            const Command& command = Commands[i];
            if (command.IsClip)
            {
                device.SetClip(command.Clip);
                continue;
            }
            device.DrawTriangles(command.Source, &Vertices[static_cast<std::size_t>(command.FirstVertex)],
                                 command.VertexCount, &Indices[static_cast<std::size_t>(command.FirstIndex)],
                                 command.IndexCount);
        }
    }

    // LocalToWorld serves as the screen transform with no camera in between, for camera canvases
    // too, so canvas world units are screen units. A graphic with alpha 0 is neither recorded nor
    // counted.
    void SceneRenderer::RecordCanvas(const SceneContents::CanvasPass& pass, IRenderDevice& device)
    {
        for (Graphic* graphic : pass.Graphics)
        {
            DrawContext context;
            context.ToScreen = graphic->rectTransform().LocalToWorld();
            context.Alpha = CanvasGroup::AlphaAt(graphic->Object());
            context.PixelsPerScreenUnit = device.PixelsPerUnit();
            if (context.Alpha > 0 && Submit(*graphic, _mesh, context, _frame))
            {
                ++_graphicDraws;
            }
        }
    }

    // Fills _frame and asks the device only for its pixels per unit; nothing is drawn yet. Keeping
    // that value in the frame makes a change of scale count as a different frame, even when the
    // triangles are the same.
    void SceneRenderer::Record(const SceneManager& scenes, IRenderDevice& device)
    {
        _rendererDraws = 0;
        _graphicDraws = 0;
        _frame.Clear();
        _frame.PixelsPerUnit = device.PixelsPerUnit();
        const SceneContents contents = SceneContents::Collect(scenes);
        for (const auto& pass : contents.Cameras)
        {
            const Camera& camera = *pass.View;
            _frame.AddClip(camera.PixelRect());
            if (camera.clearFlags() == Camera::ClearFlags::SolidColor)
            {
                // The background is an ordinary untextured quad with its alpha forced to 1, so
                // LastCover can pick it when the camera fills the screen.
                _mesh.Clear();
                const Rect r = camera.PixelRect();
                _mesh.AddQuad({}, r, Rect(0, 0, 1, 1), camera.BackgroundColor().WithAlpha(1).ToColor32());
                _frame.AddDraw(nullptr, _mesh);
            }
            const Affine2D worldToScreen = camera.View().WorldToScreen();
            for (Renderer* renderer : pass.Renderers)
            {
                DrawContext context;
                context.ToScreen = worldToScreen * WorldOf(renderer->Object());
                context.PixelsPerScreenUnit = device.PixelsPerUnit();
                if (Submit(*renderer, _mesh, context, _frame))
                {
                    ++_rendererDraws;
                }
            }
            // The clip is lifted before the camera's canvases, so they may draw outside its
            // rectangle.
            _frame.AddClip(std::nullopt);
            for (const auto& canvas : pass.Canvases)
            {
                RecordCanvas(canvas, device);
            }
        }
        for (const auto& canvas : contents.Overlays)
        {
            RecordCanvas(canvas, device);
        }
    }

    // Draws the full record without comparing. What was drawn last is then _frame and not _shown,
    // so _shown is marked invalid and the next DrawChanged is sure to draw.
    void SceneRenderer::Draw(const SceneManager& scenes, IRenderDevice& device)
    {
        Record(scenes, device);
        device.BeginFrame(Color::Black());
        _frame.Replay(device);
        _shownValid = false;
    }

    bool SceneRenderer::DrawChanged(const SceneManager& scenes, IRenderDevice& device, bool force)
    {
        Record(scenes, device);
        if (!force && _shownValid && _frame.SameAs(_shown))
        {
            return false;
        }
        const Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        const auto cover = _frame.LastCover(screen);
        // The device is asked only when a cover exists, and a refusal falls back to a black clear
        // and the full replay. If it accepts, replay starts at the cover itself, which paints the
        // whole screen.
        if (cover && device.BeginCoveredFrame())
        {
            _frame.Replay(device, *cover);
        }
        else
        {
            device.BeginFrame(Color::Black());
            _frame.Replay(device);
        }
        // _shown now holds what was drawn, and _frame gets the older buffers, which the next
        // Record clears and refills. Swapping avoids copying the vertices.
        std::swap(_frame, _shown);
        _shownValid = true;
        return true;
    }

    SceneObject* SceneHitTester::Raycast(Vector2 position)
    {
        // One walk of the scenes serves both tests; hit testing needs no renderer order.
        Collector all = CollectAll(_scenes);
        const std::vector<Camera*> cameras = ByDepth(std::move(all.Cameras));
        // An interface element wins over a collider at the same point, whatever the depth of the
        // cameras.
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

    // Interface elements are ignored here, so a collider is found even beneath a button.
    SceneObject* SceneHitTester::RaycastColliders(Vector2 position) const
    {
        Collector all = CollectAll(_scenes);
        return TopCollider(ByDepth(std::move(all.Cameras)), all.Colliders, position);
    }
}
