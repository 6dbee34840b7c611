/*
 * Turns sprites, text and particles into tinted geometry and hit-tests box colliders. Each
 * Populate lays its picture out in the object's own space and hands it on with the context, whose
 * ToScreen maps the points and whose Alpha fades sprites and particles. Particles move in Update,
 * so drawing only reads the simulation.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/Clock.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform
{
    namespace
    {
        // The rippling picture of the distortion shader: a grid whose points sway with
        // "_Distort", shown with the opacity "_Gradient".
        void AppendDistorted(Mesh& mesh, const Sprite& sprite, Rect area, Color color, const Material& material,
                             const Affine2D& toScreen)
        {
            // The opacity is clamped, but the distortion is taken as it is. A fully faded picture
            // adds no vertices at all.
            const float gradient = std::clamp(material.GetFloat("_Gradient"), 0.0f, 1.0f);
            const float distort = material.GetFloat("_Distort");
            color.a *= gradient;
            if (color.a <= 0)
            {
                return;
            }
            const Color32 tint = color.ToColor32();
            const Rect uv = SpriteUv(sprite);
            constexpr int Cells = 12;
            constexpr float Turn = 2 * std::numbers::pi_v<float>;
            const int base = static_cast<int>(mesh.Vertices.size());
            for (int j = 0; j <= Cells; ++j)
            {
                for (int i = 0; i <= Cells; ++i)
                {
                    const float u = static_cast<float>(i) / Cells;
                    const float v = static_cast<float>(j) / Cells;
                    // Points on the rim stay put, so the picture ripples inside an unmoving
                    // outline.
                    const float edge = (i == 0 || j == 0 || i == Cells || j == Cells) ? 0.0f : 1.0f;
                    // Only the position sways; the texture coordinate below keeps the plain u and
                    // v, and that mismatch makes the ripple. At a distortion of 1 a point moves by
                    // at most 0.025 of the area's width and height, at 0 the grid is flat.
                    const float dx = std::sin(v * 9 + distort * Turn) * 0.025f * distort * edge;
                    const float dy = std::cos(u * 9 + distort * Turn) * 0.025f * distort * edge;
                    const Vector2 p(area.x + (u + dx) * area.width, area.y + (v + dy) * area.height);
                    // Positions run upwards but texture rows run downwards, so v = 0 samples the
                    // bottom edge of the sprite's part of the texture.
                    mesh.Vertices.push_back(
                        {toScreen.Apply(p), {uv.x + u * uv.width, uv.yMax() - v * uv.height}, tint});
                }
            }
            for (int j = 0; j < Cells; ++j)
            {
                for (int i = 0; i < Cells; ++i)
                {
                    // A row holds 13 points, one more than its cells. For i = 0, j = 1 the corners
                    // are 13, 14, 26 and 27 past base, giving the triangles 13-14-27 and 13-27-26.
                    // Counting from base keeps the indices right when the mesh already holds
                    // vertices.
                    const int a = base + j * (Cells + 1) + i;
                    const int b = a + 1;
                    const int c = a + Cells + 1;
                    const int d = c + 1;
                    for (const int index : {a, b, d, a, d, c})
                    {
                        mesh.Indices.push_back(index);
                    }
                }
            }
        }
    }

    // The first call swaps the pointer for a clone, or for a default material when there was none,
    // so changes made through the result do not reach other holders of the old one.
    Material& Renderer::GetMaterial()
    {
        if (!_ownMaterial)
        {
            _material = _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
            _ownMaterial = true;
        }
        return *_material;
    }

    Vector2 SpriteRenderer::size() const
    {
        if (_size)
        {
            return *_size;
        }
        return _sprite ? _sprite->size() : Vector2();
    }

    bool SpriteRenderer::Populate(Mesh& mesh, const DrawContext& context)
    {
        if (!_sprite)
        {
            return false;
        }
        Color c = _color;
        c.a *= context.Alpha;
        const bool sliced = _mode == SpriteDrawMode::Sliced;
        // A size given to SetSize counts only in sliced mode; otherwise the sprite's natural size
        // is drawn.
        const Vector2 drawn = sliced ? size() : _sprite->size();
        const Vector2 pivot = _sprite->pivot();
        // Puts the pivot at the object's origin: a 2 by 1 sprite with pivot (0.5, 0.5) spans -1 to
        // 1 and -0.5 to 0.5.
        const Rect area(-pivot.x * drawn.x, -pivot.y * drawn.y, drawn.x, drawn.y);
        const auto& material = SharedMaterial();
        // Checked before the alpha test because the distorted path does its own, after applying
        // the gradient. It stretches the whole picture over the area and ignores the draw mode.
        if (material && material->shader() == Material::DistortShader)
        {
            AppendDistorted(mesh, *_sprite, area, c, *material, context.ToScreen);
        }
        else if (c.a > 0)
        {
            AppendSprite(mesh, *_sprite, area, c.ToColor32(), context.ToScreen, _mode, 1.0f / _sprite->pixelsPerUnit());
        }
        // Looks at the whole mesh, so it tells whether this sprite drew something only if the mesh
        // came in empty.
        return !mesh.Empty();
    }

    void WorldText::SetFontSize(float size)
    {
        _block.Restyle([&](TextStyle& s) { s.FontSize = size; });
    }

    void WorldText::SetFontStyle(FontStyle style)
    {
        _block.Restyle([&](TextStyle& s) { s.Style = style; });
    }

    const Texture* WorldText::MainTexture()
    {
        return GlyphAtlas::Shared().texture().get();
    }

    bool WorldText::Populate(Mesh& mesh, const DrawContext& context)
    {
        const Rect area(-_size.x / 2, -_size.y / 2, _size.x, _size.y);
        return _block.Append(mesh, context, area, Color::White());
    }

    // MainTexture and Populate dereference the sprite without a check, so there must be one from
    // the start, and SetSprite must not be given null.
    ParticleSystem::ParticleSystem() : _sprite(ProceduralSprites::Get("Snowball"))
    {
    }

    void ParticleSystem::Awake()
    {
        if (_playOnAwake)
        {
            _simulation.Play();
        }
    }

    void ParticleSystem::Update()
    {
        // With no current clock the particles hold still.
        if (const Clock* clock = Clock::Current())
        {
            _simulation.Simulate(static_cast<float>(clock->DeltaTime()));
        }
    }

    bool ParticleSystem::Populate(Mesh& mesh, const DrawContext& context)
    {
        const Rect uv = SpriteUv(*_sprite);
        for (const Particle& p : _simulation.Particles())
        {
            Color c = _simulation.ColorOf(p);
            c.a *= context.Alpha;
            const float size = _simulation.SizeOf(p);
            // The quad below is one unit wide and centred on the origin, so a particle scales and
            // turns about its own middle before the object's transform applies.
            const Affine2D place = context.ToScreen * Affine2D::Trs(p.Position, p.Rotation, {size, size});
            mesh.AddQuad(place, Rect(-0.5f, -0.5f, 1, 1), uv, c.ToColor32());
        }
        return !mesh.Empty();
    }

    // Brings the point into the object's space instead of moving the box out, so a plain range
    // test also serves turned and scaled objects. Points on the edge count as inside: for a
    // default box on an unturned, unscaled object at (3, 2), the point (3.5, 2) becomes (0.5, 0)
    // and hits.
    bool BoxCollider2D::OverlapPoint(Vector2 world) const
    {
        const auto* t = Object().GetComponent<Transform>();
        const Vector2 local = t ? t->LocalToWorld().Inverse().Apply(world) : world;
        const Rect box(_offset.x - _size.x / 2, _offset.y - _size.y / 2, _size.x, _size.y);
        return local.x >= box.xMin() && local.x <= box.xMax() && local.y >= box.yMin() && local.y <= box.yMax();
    }
}
