#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform
{
    // Ids of material properties by name ("_Gradient", "_Distort"); the same name always gives
    // the same id.
    class Shader
    {
    public:
        static int PropertyToID(std::string_view name);
        static std::string PropertyName(int id);
    };

    // How a renderer draws: its shader's name and its named float properties. The built-in
    // shaders are "Sprites/Default" (the plain tinted picture) and "Sprites/Distort" (a picture
    // that ripples with "_Distort" and shows with the opacity "_Gradient").
    class Material
    {
    public:
        static constexpr const char* DefaultShader = "Sprites/Default";
        static constexpr const char* DistortShader = "Sprites/Distort";

        explicit Material(std::string shader = DefaultShader);

        const std::string& shader() const { return _shader; }
        void SetFloat(int id, float value) { _floats[id] = value; }
        void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
        // 0 when the property was never set.
        float GetFloat(int id) const;
        float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
        bool HasFloat(int id) const { return _floats.count(id) != 0; }

    private:
        std::string _shader;
        std::map<int, float> _floats;
    };
}
