/*
 * Works out where objects sit by combining each transform with those of its ancestors. Positions
 * in the plane go through matrices, while z and rotation are plain sums up the chain. LocalToWorld
 * keeps its result until StillHolds sees a newer change. The world setters convert to local
 * values, so they depend on the parents as they stand at the time of the call.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform
{
    namespace
    {
        // Radians times this gives degrees; degrees divided by it gives radians.
        constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
    }

    Transform& Transform::Of(SceneObject& object)
    {
        if (auto* existing = object.GetComponent<Transform>())
        {
            return *existing;
        }
        return object.AddComponent<Transform>();
    }

    Vector3 Transform::LocalPosition() const
    {
        return _position;
    }

    void Transform::SetLocalPosition(Vector3 position)
    {
        _position = position;
        Moved();
    }

    void Transform::PlaceAllAgain()
    {
        // Each placement key includes the tree counter, so raising it makes all of them stale.
        SceneObject::TreeChanged();
    }

    bool Transform::StillHolds(Placement& key) const
    {
        Placement now{_stamp, SceneObject::TreeVersion(), Screen::height()};
        for (const Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        {
            // Stamps come from one rising clock, so the largest in the chain changes whenever a
            // member moves. With stamps 5 here and 3 above the key holds 5; if the parent then
            // moves at 9, it becomes 9.
            now.Stamp = std::max(now.Stamp, parent->_stamp);
        }
        if (key == now)
        {
            return true;
        }
        // The key is already up to date when false is returned, so the caller must recompute its
        // value at once.
        key = now;
        return false;
    }

    Transform* Transform::Parent() const
    {
        // Ancestors without a transform are skipped, so they do not affect placement.
        for (SceneObject* object = Object().Parent(); object != nullptr; object = object->Parent())
        {
            if (auto* transform = object->GetComponent<Transform>())
            {
                return transform;
            }
        }
        return nullptr;
    }

    Affine2D Transform::LocalMatrix() const
    {
        const Vector3 p = LocalPosition();
        return Affine2D::Trs({p.x, p.y}, _rotation, {_scale.x, _scale.y});
    }

    Affine2D Transform::LocalToWorld() const
    {
        if (StillHolds(_worldKey))
        {
            return _world;
        }
        Affine2D m = LocalMatrix();
        for (const Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        {
            // The parent goes on the left: a point passes through the local matrix first, then
            // outwards.
            m = parent->LocalMatrix() * m;
        }
        _world = m;
        return m;
    }

    Vector3 Transform::Position() const
    {
        const Vector2 p = LocalToWorld().Apply({0, 0});
        float z = LocalPosition().z;
        for (const Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        {
            z += parent->LocalPosition().z;
        }
        return {p.x, p.y, z};
    }

    void Transform::SetPosition(Vector3 position)
    {
        const Transform* parent = Parent();
        if (!parent)
        {
            SetLocalPosition(position);
            return;
        }
        const Vector2 local = parent->LocalToWorld().Inverse().Apply({position.x, position.y});
        // For a world z of 5 under a parent at 3, the local z becomes 2.
        SetLocalPosition({local.x, local.y, position.z - parent->Position().z});
    }

    float Transform::Rotation() const
    {
        float degrees = _rotation;
        for (const Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        {
            degrees += parent->_rotation;
        }
        return degrees;
    }

    void Transform::SetRotation(float degrees)
    {
        const Transform* parent = Parent();
        // With a parent at 30 degrees, asking for 90 stores 60.
        _rotation = degrees - (parent ? parent->Rotation() : 0.0f);
        Moved();
    }

    Vector3 Transform::Right() const
    {
        const float r = Rotation() / Degrees;
        return {std::cos(r), std::sin(r), 0};
    }

    Vector3 Transform::Up() const
    {
        const float r = Rotation() / Degrees;
        return {-std::sin(r), std::cos(r), 0};
    }

    void Transform::SetRight(Vector3 direction)
    {
        if (direction.x == 0 && direction.y == 0)
        {
            return;
        }
        SetRotation(std::atan2(direction.y, direction.x) * Degrees);
    }

    void Transform::SetUp(Vector3 direction)
    {
        if (direction.x == 0 && direction.y == 0)
        {
            return;
        }
        // Up at angle r is (-sin r, cos r), so r is atan2(-x, y). Direction (1, 0) gives -90
        // degrees.
        SetRotation(std::atan2(-direction.x, direction.y) * Degrees);
    }

    Vector3 Transform::TransformPoint(Vector3 local) const
    {
        const Vector2 p = LocalToWorld().Apply({local.x, local.y});
        // The z offset is added as it is, untouched by scale or rotation.
        return {p.x, p.y, Position().z + local.z};
    }

    Vector3 Transform::InverseTransformPoint(Vector3 world) const
    {
        const Vector2 p = LocalToWorld().Inverse().Apply({world.x, world.y});
        return {p.x, p.y, world.z - Position().z};
    }
}
