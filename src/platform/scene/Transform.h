#pragma once

#include "platform/math/Affine2D.h"
#include "platform/scene/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>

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
        void SetLocalRotation(float degrees)
        {
            _rotation = degrees;
            Moved();
        }
        Vector3 LocalScale() const { return _scale; }
        void SetLocalScale(Vector3 scale)
        {
            _scale = scale;
            Moved();
        }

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
        // Local to parent, and local to world (kept until this transform, one above it, the
        // tree or the screen changes).
        virtual Affine2D LocalMatrix() const;
        Affine2D LocalToWorld() const;

        // Everything placed by transforms is placed again: for changes that no single transform
        // sees (a canvas's mode).
        static void PlaceAllAgain();
        // An interface element's transform (a RectTransform).
        bool IsRectTransform() const { return _isRect; }
        Vector3 TransformPoint(Vector3 local) const;
        Vector3 InverseTransformPoint(Vector3 world) const;

    protected:
        // What a placement was computed from: the newest change of this transform and those
        // above it, the tree and the screen's height.
        struct Placement
        {
            std::uint64_t Stamp = 0;
            std::uint64_t Tree = 0;
            int Height = 0;

            bool operator==(const Placement&) const = default;
        };

        // This transform changed: it and everything below it are placed again.
        void Moved() { _stamp = ++s_clock; }
        // Whether a value cached at `key` still holds; sets key to now.
        bool StillHolds(Placement& key) const;
        bool _isRect = false;

        Vector3 _position;
        float _rotation = 0;
        Vector3 _scale = Vector3::One();

    private:
        static inline std::uint64_t s_clock = 1;
        std::uint64_t _stamp = 1;
        mutable Placement _worldKey;
        mutable Affine2D _world;
    };
}
