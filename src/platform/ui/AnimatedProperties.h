#pragma once

#include <string_view>

namespace Platform
{
    class Animator;
    class SceneObject;

    // Animator tracks that move what is drawn. A track named after a property sets it on the
    // animator's object: "Scale" (both axes), "ScaleX", "ScaleY", "PositionX", "PositionY" (local),
    // "Rotation" (degrees), "Alpha" (the object's opacity group, else its graphic's or sprite's
    // colour alpha) and "FillAmount" (its image). A track name "Child/Track" acts on the child of
    // that name. Other tracks are left to the view.
    class AnimatedProperties
    {
    public:
        // Applies one track value; false when the track names nothing known.
        static bool Apply(SceneObject& object, std::string_view track, float value);
        // Makes the animator apply its tracks to its object after every step.
        static void Bind(Animator& animator);
    };
}
