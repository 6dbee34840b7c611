/*
 * Turns an animator's named track values into changes on scene objects. Bind hooks the animator's
 * sample callback to Apply, which first resolves a child path and then matches the rest of the
 * name against the components the object has. A name that matches but lacks its component falls
 * through to false, and the bound callback drops that result.
 */
#include "platform/ui/AnimatedProperties.h"

#include "platform/scene/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform
{
    bool AnimatedProperties::Apply(SceneObject& object, std::string_view track, float value)
    {
        // The split is at the last slash: "A/B/Alpha" looks up "A/B" and applies "Alpha" to what
        // it finds. The rest holds no slash, so the recursion goes one level deep.
        if (const auto slash = track.rfind('/'); slash != std::string_view::npos)
        {
            SceneObject* child = object.FindChild(track.substr(0, slash));
            return child && Apply(*child, track.substr(slash + 1), value);
        }
        Transform* t = object.GetComponent<Transform>();
        if (t && (track == "Scale" || track == "ScaleX" || track == "ScaleY"))
        {
            Vector3 s = t->LocalScale();
            // Each test excludes the other axis's track, so "Scale" passes both and sets x and y,
            // while "ScaleX" leaves y as it was. z is kept in each case.
            if (track != "ScaleY")
            {
                s.x = value;
            }
            if (track != "ScaleX")
            {
                s.y = value;
            }
            t->SetLocalScale(s);
            return true;
        }
        if (t && (track == "PositionX" || track == "PositionY"))
        {
            Vector3 p = t->LocalPosition();
            (track == "PositionX" ? p.x : p.y) = value;
            t->SetLocalPosition(p);
            return true;
        }
        if (t && track == "Rotation")
        {
            t->SetLocalRotation(value);
            return true;
        }
        if (track == "Alpha")
        {
            // The first component found takes the value and the others stay untouched; a group
            // also clamps it to 0..1.
            if (auto* group = object.GetComponent<CanvasGroup>())
            {
                group->SetAlpha(value);
                return true;
            }
            if (auto* graphic = object.GetComponent<Graphic>())
            {
                graphic->SetColor(graphic->color().WithAlpha(value));
                return true;
            }
            if (auto* sprite = object.GetComponent<SpriteRenderer>())
            {
                sprite->SetColor(sprite->color().WithAlpha(value));
                return true;
            }
            return false;
        }
        if (track == "FillAmount")
        {
            if (auto* image = object.GetComponent<Image>())
            {
                image->SetFillAmount(value);
                return true;
            }
        }
        return false;
    }

    void AnimatedProperties::Bind(Animator& animator)
    {
        SceneObject* object = &animator.Object();
        // The callback holds a plain pointer, so the object must still exist whenever the animator
        // samples.
        animator.OnSample = [object](const std::string& track, float value) { Apply(*object, track, value); };
    }
}
