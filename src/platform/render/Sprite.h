#pragma once

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <string>

namespace Platform
{
    // The fixed edges of a sliced sprite, in texture units: they keep their size when the
    // sprite is drawn larger, the middle stretches.
    struct SpriteBorder
    {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;

        constexpr bool operator==(const SpriteBorder&) const = default;
        constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    };

    // A picture cut from a texture, with its pivot, its pixels per world unit and its border.
    class Sprite
    {
    public:
        // `area` is in texture units from the texture's top-left corner; `pivot` is relative to
        // the area (0,0 bottom-left, 1,1 top-right).
        Sprite(std::string name, std::shared_ptr<Texture> texture, Rect area, Vector2 pivot, float pixelsPerUnit,
               SpriteBorder border = {});

        // The whole texture, pivot in the middle.
        static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                              SpriteBorder border = {});

        const std::string& name() const { return _name; }
        const std::shared_ptr<Texture>& texture() const { return _texture; }
        const Rect& rect() const { return _area; }
        Vector2 pivot() const { return _pivot; }
        float pixelsPerUnit() const { return _pixelsPerUnit; }
        const SpriteBorder& border() const { return _border; }
        // The sprite's size in world units.
        Vector2 size() const { return _area.size() / _pixelsPerUnit; }

    private:
        std::string _name;
        std::shared_ptr<Texture> _texture;
        Rect _area;
        Vector2 _pivot;
        float _pixelsPerUnit;
        SpriteBorder _border;
    };
}
