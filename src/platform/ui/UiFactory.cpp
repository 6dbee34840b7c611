/*
 * Builds interface objects by stacking small steps: an element is a child object with a rectangle,
 * an image or text is an element with a graphic added, and a button is an image with a click
 * component and perhaps a text child. The returned references point to components or objects
 * attached to the scene tree, so callers can go on adjusting them. Layouts are resolved against
 * the parent given here.
 */
#include "platform/ui/UiFactory.h"

#include "platform/render/ProceduralSprites.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform::Ui
{
    SceneObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder)
    {
        SceneObject& object = scene.CreateObject(std::move(name));
        RectTransform::Of(object);
        object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return object;
    }

    SceneObject& CreateElement(SceneObject& parent, std::string name, const RectLayout& layout, bool active)
    {
        SceneObject& object = parent.CreateChild(std::move(name), active);
        // Of comes first because the layout lives in the RectTransform, which it adds if the
        // object has none.
        RectTransform::Of(object).SetLayout(layout);
        return object;
    }

    Image& CreateImage(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view sprite,
                       Color color, Image::Type type)
    {
        SceneObject& object = CreateElement(parent, std::move(name), layout);
        Image& image = object.AddComponent<Image>();
        // With an empty name no lookup is made and no sprite is set, but the colour and type still
        // apply.
        if (!sprite.empty())
        {
            image.SetSprite(ProceduralSprites::Get(sprite));
        }
        image.SetColor(color);
        image.SetType(type);
        return image;
    }

    Text& CreateText(SceneObject& parent, std::string name, const RectLayout& layout, std::string text, float fontSize,
                     Color color, FontStyle style)
    {
        SceneObject& object = CreateElement(parent, std::move(name), layout);
        Text& label = object.AddComponent<Text>();
        label.SetText(std::move(text));
        label.SetFontSize(fontSize);
        label.SetColor(color);
        label.SetFontStyle(style);
        // Text takes no part in pointer hits, so a label does not intercept a press meant for the
        // button image under it.
        label.SetRaycastTarget(false);
        return label;
    }

    Button& CreateButton(SceneObject& parent, std::string name, const RectLayout& layout, std::string_view sprite,
                         Color color, std::string label, float fontSize, Color labelColor)
    {
        Image& image = CreateImage(parent, std::move(name), layout, sprite, color, Image::Type::Sliced);
        // The button shares the image's object, and the label becomes that object's child, so the
        // label moves with both.
        Button& button = image.Object().AddComponent<Button>();
        if (!label.empty())
        {
            // The label sits a little above the middle, on the button's face above its lip.
            Text& text = CreateText(image.Object(), "Label", RectLayout::Stretch(16, 14, 16, 4), std::move(label),
                                    fontSize, labelColor, FontStyle::Bold);
            // Centres the text within the inset area, whose middle is 5 units above the button's
            // own: (14 - 4) / 2.
            text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        }
        return button;
    }
}
