/*
 * Interns property names as integers in a process-wide table under a mutex, and reads a material's
 * floats by those ids.
 */
#include "platform/render/Material.h"

#include <mutex>
#include <vector>

namespace Platform
{
    namespace
    {
        struct Names
        {
            std::mutex Mutex;
            // The transparent comparator lets a string_view be looked up without building a
            // string.
            std::map<std::string, int, std::less<>> Ids;
            std::vector<std::string> ById;
        };

        Names& TheNames()
        {
            static Names names;
            return names;
        }
    }

    int Shader::PropertyToID(std::string_view name)
    {
        Names& names = TheNames();
        std::lock_guard lock(names.Mutex);
        if (const auto it = names.Ids.find(name); it != names.Ids.end())
        {
            return it->second;
        }
        // Ids start at 1 and follow the order of first use: the first name gets 1 and sits at
        // ById[0].
        const int id = static_cast<int>(names.ById.size()) + 1;
        names.ById.emplace_back(name);
        names.Ids.emplace(std::string(name), id);
        return id;
    }

    std::string Shader::PropertyName(int id)
    {
        Names& names = TheNames();
        std::lock_guard lock(names.Mutex);
        // Ids outside the table give an empty string.
        return id >= 1 && id <= static_cast<int>(names.ById.size()) ? names.ById[id - 1] : std::string();
    }

    Material::Material(std::string shader) : _shader(std::move(shader))
    {
    }

    float Material::GetFloat(int id) const
    {
        const auto it = _floats.find(id);
        return it == _floats.end() ? 0.0f : it->second;
    }
}
