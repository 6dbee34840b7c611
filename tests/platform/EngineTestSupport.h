/*
 * Gives the platform tests a headless engine with a fixed frame time and one loaded scene, plus a
 * component that records its hooks. Tests derive from the fixture, add objects to its scene and
 * step frames by hand. Probes write into the fixture's trace, which shows the order of the
 * engine's calls.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EngineTest
{
    // A power of two, so it is exact in binary and sums of frames carry no rounding error.
    constexpr double Frame = 1.0 / 64.0;

    // A headless engine stepping 1/64 s frames, with one live scene to put objects in.
    struct EngineFixture : ::testing::Test
    {
        // Outlives the engine, whose teardown still records hooks.
        std::vector<std::string> trace;
        Platform::Engine engine{Platform::EngineOptions{Frame}};
        // Its initialiser uses the engine, so it must stay declared after it.
        Platform::Scene& scene = MakeScene();

        Platform::Scene& MakeScene()
        {
            engine.GetScenes().Register("Test", [](Platform::Scene&) {});
            return engine.GetScenes().LoadScene("Test");
        }
    };

    // Records its hooks as "name.Hook".
    class Probe : public Platform::Component
    {
    public:
        // Keeps a reference to the trace, which must therefore outlive the component.
        Probe(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

    protected:
        void Awake() override { Record("Awake"); }
        void OnEnable() override { Record("OnEnable"); }
        void Start() override { Record("Start"); }
        void Update() override { Record("Update"); }
        void LateUpdate() override { Record("LateUpdate"); }
        void OnDisable() override { Record("OnDisable"); }
        void OnDestroy() override { Record("OnDestroy"); }
        void OnApplicationFocus(bool focus) override { Record(focus ? "Focus" : "FocusLost"); }
        void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
        void OnApplicationQuit() override { Record("Quit"); }

    private:
        void Record(const char* hook) { _trace.push_back(_name + "." + hook); }

        std::vector<std::string>& _trace;
        std::string _name;
    };
}
