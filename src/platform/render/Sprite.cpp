/*
 * Ties a named area of a shared texture to its pivot, scale and border, and throws on values that
 * could not be drawn. Create covers the whole texture with a centred pivot.
 */
#include "platform/render/Sprite.h"

#include "utilities/Exceptions.h"

namespace Platform
{
    Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect area, Vector2 pivot, float pixelsPerUnit,
                   SpriteBorder border)
        : _name(std::move(name)), _texture(std::move(texture)), _area(area), _pivot(pivot),
          _pixelsPerUnit(pixelsPerUnit), _border(border)
    {
        // Tests the member because the parameter has been moved from.
        if (!_texture)
        {
            throw Korvane::Utilities::ArgumentNullException("texture");
        }
        // Written as a negation so that NaN is refused too.
        if (!(pixelsPerUnit > 0))
        {
            throw Korvane::Utilities::ArgumentException("Pixels per unit must be positive", "pixelsPerUnit");
        }
        // Opposite borders may together fill the area exactly, leaving no middle.
        if (border.left < 0 || border.right < 0 || border.top < 0 || border.bottom < 0 ||
            border.left + border.right > area.width || border.top + border.bottom > area.height)
        {
            throw Korvane::Utilities::ArgumentException("The border does not fit the sprite", "border");
        }
    }

    std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                           SpriteBorder border)
    {
        // A null texture gives an empty area here, leaving the constructor to report it.
        const Rect area(0, 0, static_cast<float>(texture ? texture->Width() : 0),
                        static_cast<float>(texture ? texture->Height() : 0));
        return std::make_shared<Sprite>(std::move(name), std::move(texture), area, Vector2(0.5f, 0.5f), pixelsPerUnit,
                                        border);
    }
}
