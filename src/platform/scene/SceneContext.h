#pragma once

#include "platform/di/Context.h"
#include "platform/scene/Component.h"

namespace Platform
{
    // The injection context of a scene, run by hand: Run() installs its installers, injects
    // every component of its scene (inactive objects included, in tree order), then runs the
    // initialise hooks. Its dispose hooks run when its object is destroyed or the scene unloads.
    // Resolves what it lacks from the parent container set with SetParentContainer.
    class SceneContext : public Component, public Context
    {
    public:
        // The scene's objects may be freed before this one: disposing happens in OnDestroy.
        ~SceneContext() override { ForgetHooks(); }

        void SetParentContainer(DiContainer* parent) { Container().SetParent(parent); }

    protected:
        void InjectObjects(DiContainer& container) override;
        void OnDestroy() override { Context::Dispose(); }
    };
}
