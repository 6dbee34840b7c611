#pragma once

#include "platform/math/Affine2D.h"
#include "platform/scene/Component.h"
#include "platform/math/Vector3.h"

namespace Platform
{
    class SceneObject;

    // Where an object sits: position, rotation (degrees anticlockwise about z) and scale
    // relative to the nearest ancestor with a transform. The game is flat; z only orders
    // drawing (nearer the camera, lower z, draws later).
    class Transform : public Component
    {
    public:
        // The object's transform, added when it has none.
        static Transform& Of(SceneObject& object);

        virtual Vector3 LocalPosition() const;
        virtual void SetLocalPosition(Vector3 position);
        float LocalRotation() const { return _rotation; }
        void SetLocalRotation(float degrees) { _rotation = degrees; }
        Vector3 LocalScale() const { return _scale; }
        void SetLocalScale(Vector3 scale) { _scale = scale; }

        Vector3 Position() const;
        void SetPosition(Vector3 position);
        // Degrees, the sum of the rotations up the chain.
        float Rotation() const;
        void SetRotation(float degrees);
        // The object's own axes in the world.
        Vector3 Right() const;
        Vector3 Up() const;
        // Turns the object so that its axis points along `direction` (nothing for a zero vector).
        void SetRight(Vector3 direction);
        void SetUp(Vector3 direction);

        Transform* Parent() const;
        // Local to parent, and local to world.
        virtual Affine2D LocalMatrix() const;
        Affine2D LocalToWorld() const;
        Vector3 TransformPoint(Vector3 local) const;
        Vector3 InverseTransformPoint(Vector3 world) const;

    protected:
        Vector3 _position;
        float _rotation = 0;
        Vector3 _scale = Vector3::One();
    };
}
