/*
 * Runs a service from the container's hooks to the end of its load. Initialize turns the class's
 * requirements into the dependency list. The first Load creates one shared completion source and
 * starts RunLoad, which drops requirements that lead back here, waits for the others, then runs
 * InitializeAsync and Bind. Callers of Load wait on that source, which is completed after success,
 * after a failure and when the service's scope ends. Initialize has to come before Load, because
 * an earlier Load would find no dependencies to wait for.
 */
#include "services/Service.h"

#include "platform/async/WhenAll.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "services/BuildInfo.h"

#include <algorithm>
#include <exception>

namespace Korvane::Utilities::Services
{
    using Platform::Task;

    // Tracks bracket depth so that only a "::" at depth 0 moves the start. For "A::B<C::D>" the
    // first "::" sets start to 3, the one inside the brackets is skipped, and the result is
    // "B<C::D>". A name without "::" comes back whole.
    std::string ShortTypeName(std::string_view qualified)
    {
        // The last "::" outside template arguments starts the short name.
        std::size_t start = 0;
        int depth = 0;
        // Written as i + 1 < size because the body reads the next character; size() - 1 would wrap
        // around for an empty name.
        for (std::size_t i = 0; i + 1 < qualified.size(); ++i)
        {
            const char c = qualified[i];
            if (c == '<' || c == '(')
                ++depth;
            else if ((c == '>' || c == ')') && depth > 0)
                --depth;
            else if (depth == 0 && c == ':' && qualified[i + 1] == ':')
                start = i + 2;
        }
        return std::string(qualified.substr(start));
    }

    namespace
    {
        Task<> WaitQuietly(Task<bool> task)
        {
            try
            {
                co_await task;
            }
            catch (...)
            {
                // The service went away before its load ended: its waiters go on.
            }
        }
    }

    Service::~Service()
    {
        // The waiters of a load still running go on now, while this object's fields are there.
        EndScope();
    }

    void Service::Construct(Platform::DiContainer& container)
    {
        _container = &container;
    }

    std::string Service::ClassName() const
    {
        // typeid of the object gives its runtime class, except during construction or destruction,
        // when it gives the class whose constructor or destructor is running.
        return ShortTypeName(Platform::TypeName(typeid(*this)));
    }

    void Service::Log(std::string_view message) const
    {
        if (Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Release)
            return;
        // With logging off, only the editor stays silent: outside it, or when no Application is
        // bound, the message is still written.
        if (!_enableLogging)
        {
            const auto* application = Root().TryResolve<Platform::Application>();
            if (application != nullptr && application->IsEditor())
                return;
        }
        Platform::Log::Info(Platform::Log::Tagged({"LOG", ClassName()}, message));
    }

    void Service::LogError(std::string_view message) const
    {
        Platform::Log::Error(Platform::Log::Tagged({"ERROR", ClassName()}, message));
    }

    void Service::Initialize()
    {
        // Cleared first, so running Initialize again rebuilds the list instead of doubling it.
        _dependencies.clear();
        if (_container == nullptr)
        {
            LogError("No container was given to Construct(DiContainer&): no requirement can be found");
        }
        else
        {
            for (const auto& requirement : RequiredServices())
            {
                Service* found = nullptr;
                try
                {
                    found = requirement.Resolve(*_container);
                }
                catch (const std::exception&)
                {
                    // A lookup that throws, for example on an ambiguous binding, is handled like a
                    // missing service, and the remaining requirements are still resolved.
                    found = nullptr;
                }
                if (found == nullptr || found->IsDestroyed())
                {
                    LogError("Trying to add " + requirement.ServiceName() +
                             " as dependency but it isn't exist in SceneContext");
                    continue;
                }
                _dependencies.push_back(found);
            }
        }

        std::string names;
        for (const Service* dependency : _dependencies)
        {
            if (!names.empty())
                names += ", ";
            names += dependency->ClassName();
        }
        Log("Dependencies (Total " + std::to_string(_dependencies.size()) + "): " + names);
        OnInitialize();
    }

    void Service::Dispose()
    {
        Terminate();
        EndScope();
    }

    Task<> Service::Load()
    {
        if (!_task)
        {
            // Made before the first wait, so a second caller during the load finds it.
            _task.emplace();
            // A load cut short by the end of the service still lets its waiters go on.
            _loadEnds = DestroyCancellationToken().Register([this] { _task->TrySetResult(true); });
            // The returned task is dropped; callers learn of the end through _task.
            RunLoad();
        }
        return WaitQuietly(_task->GetTask());
    }

    // Depth-first search along the dependency lists for a way back to this service. On success
    // path holds the whole chain: if A needs B, B needs C and C needs A, a search from A starts
    // with {A} and ends with A, B, C, A.
    bool Service::Reaches(const Service& from, std::vector<const Service*>& path) const
    {
        // Meeting a service already on the path means a cycle that does not close at this one;
        // stopping here keeps the recursion finite.
        if (std::find(path.begin(), path.end(), &from) != path.end())
            return false;
        path.push_back(&from);
        for (const Service* next : from._dependencies)
        {
            if (next == this)
            {
                path.push_back(this);
                return true;
            }
            if (Reaches(*next, path))
                return true;
        }
        // A dead end is taken off again, so path keeps only the services of the current branch.
        path.pop_back();
        return false;
    }

    Task<> Service::RunLoad()
    {
        // A requirement that leads back here would wait for this load forever: it is reported
        // and this service loads without waiting for it.
        for (auto it = _dependencies.begin(); it != _dependencies.end();)
        {
            std::vector<const Service*> path{this};
            if (*it == this || Reaches(**it, path))
            {
                std::string chain;
                for (const Service* step : path)
                    chain += (chain.empty() ? "" : " -> ") + step->ClassName();
                // A direct self-requirement skips Reaches, so path holds only this service and the
                // chain is closed by hand, giving "A -> A".
                if (*it == this)
                    chain += " -> " + ClassName();
                LogError("Requirement cycle " + chain + ": loading without waiting for " + (*it)->ClassName());
                // The erased link is also gone for later searches by other services. If A and B
                // need each other and A loads first, A drops B; B then finds no way back through A
                // and still waits for it.
                it = _dependencies.erase(it);
            }
            else
            {
                ++it;
            }
        }

        try
        {
            std::vector<Task<>> loads;
            loads.reserve(_dependencies.size());
            for (Service* dependency : _dependencies)
                loads.push_back(dependency->Load());
            // The tasks from Load end normally even when a dependency's load failed, so a failed
            // requirement does not stop this service from loading.
            co_await Platform::WhenAll(std::move(loads));
            co_await InitializeAsync();
            // Waiters resume only after the service has bound what it offers.
            if (_container != nullptr)
                Bind(*_container);
            // Set before the waiters are released, so they see the final value; an exception in
            // any earlier step leaves it false.
            _isLoaded = true;
        }
        catch (...)
        {
            Platform::Log::Exception(std::current_exception());
        }
        // Reached after a failure too, since the exception was only logged. The Try form matters
        // because the callback registered in Load may have completed the source already.
        _task->TrySetResult(true);
    }
}
