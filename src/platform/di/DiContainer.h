#pragma once

#include "platform/di/Interfaces.h"
#include "platform/di/TypeName.h"

#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform
{
    class DiContainer;

    namespace Detail
    {
        struct ConstructNameProbe
        {
            int Construct;
        };
        template <class T>
        struct ConstructNameTest : T, ConstructNameProbe
        {
        };

        // T declares or inherits a member named Construct (overloaded or not).
        template <class T>
        concept HasConstructName = std::is_class_v<T> && !std::is_final_v<T> && !requires
        {
            &ConstructNameTest<T>::Construct;
        };

        template <class T>
        concept HasUniqueConstruct = requires
        {
            &T::Construct;
        };

        template <class T>
        concept HasInjectDependencies = requires(T& object, DiContainer& container)
        {
            object.InjectDependencies(container);
        };

        template <class P>
        struct Parameter;
    }

    // Holds objects by type. Bindings are explicit: an object is bound under its own type and
    // the interfaces listed at the binding, nothing else. A child container falls back to its
    // parent for what it does not hold.
    //
    // Injection calls an object's Construct(...) with each parameter resolved by type: a
    // reference is required (unbound is an error naming the type), a pointer is optional (null
    // when unbound), DiContainer& is the injecting container. A class with several Construct
    // methods, or one whose base also has one, writes InjectDependencies(DiContainer&) and
    // calls container.Call(*this, &X::Construct) for each, base first.
    class DiContainer
    {
    public:
        explicit DiContainer(DiContainer* parent = nullptr) : _parent(parent) {}
        DiContainer(const DiContainer&) = delete;
        DiContainer& operator=(const DiContainer&) = delete;

        DiContainer* Parent() const { return _parent; }
        void SetParent(DiContainer* parent) { _parent = parent; }

        // Binds an object that lives elsewhere under T and each of Interfaces.
        template <class T, class... Interfaces>
        void Bind(T& instance)
        {
            AddBinding<T>(&instance);
            (AddBinding<Interfaces>(static_cast<Interfaces*>(&instance)), ...);
            AddHooks(instance);
        }

        // Binds an object that the container keeps alive.
        template <class T, class... Interfaces>
        void Bind(std::shared_ptr<T> instance)
        {
            _owned.push_back(instance);
            Bind<T, Interfaces...>(*instance);
        }

        // Binds a list; resolved as const std::vector<T*>&.
        template <class T>
        void BindCollection(std::vector<T*> items)
        {
            Bind(std::make_shared<std::vector<T*>>(std::move(items)));
        }

        template <class T>
        T* TryResolve()
        {
            using Key = std::remove_cv_t<T>;
            if constexpr (std::is_same_v<Key, DiContainer>)
                return this;
            else
            {
                for (DiContainer* container = this; container != nullptr; container = container->_parent)
                {
                    bool ambiguous = false;
                    void* found = container->FindLocal(typeid(Key), ambiguous);
                    if (ambiguous)
                        ThrowAmbiguous(TypeName<Key>());
                    if (found)
                        return static_cast<Key*>(found);
                }
                return nullptr;
            }
        }

        template <class T>
        T& Resolve()
        {
            if (auto* found = TryResolve<T>())
                return *found;
            ThrowUnresolved(TypeName<std::remove_cv_t<T>>());
        }

        template <class T>
        const std::vector<T*>& ResolveCollection()
        {
            return Resolve<std::vector<T*>>();
        }

        // Injects object: by its runtime type when it is IInjectable, else by T.
        template <class T>
        void Inject(T& object)
        {
            if constexpr (std::is_base_of_v<IInjectable, T>)
                object.Inject(*this);
            else
                InjectAs<T>(*this, object);
        }

        // Injects object as exactly T.
        template <class T>
        static void InjectAs(DiContainer& container, T& object)
        {
            if constexpr (Detail::HasInjectDependencies<T>)
                object.InjectDependencies(container);
            else if constexpr (Detail::HasUniqueConstruct<T>)
                container.Call(object, &T::Construct);
            else
                static_assert(!Detail::HasConstructName<T>,
                              "Construct is overloaded: write InjectDependencies(DiContainer&) to call each");
        }

        // Calls method on object with every parameter resolved from this container.
        template <class T, class C, class R, class... Args>
        requires std::derived_from<T, C> R Call(T& object, R (C::*method)(Args...))
        {
            std::tuple<Args...> arguments = ResolveArguments<T, Args...>();
            return std::apply(
                [&](auto&&... args) -> R { return (object.*method)(std::forward<decltype(args)>(args)...); },
                std::move(arguments));
        }

        void AddInitializable(IInitializable& initializable);
        void AddDisposable(IDisposable& disposable);

        // Each hook once, initialisers in binding order, disposers in reverse; an exception of
        // one hook is logged and the others still run. The hook of an injectable object that
        // has been freed since it was added is skipped.
        void RunInitializers();
        void RunDisposers();

    private:
        template <class T, class... Args>
        std::tuple<Args...> ResolveArguments();

        template <class T>
        void AddBinding(T* pointer)
        {
            _bindings[std::type_index(typeid(std::remove_cv_t<T>))].push_back(
                const_cast<std::remove_cv_t<T>*>(pointer));
        }

        template <class T>
        void AddHooks(T& instance)
        {
            if constexpr (std::is_base_of_v<IInitializable, T>)
                AddInitializable(instance);
            if constexpr (std::is_base_of_v<IDisposable, T>)
                AddDisposable(instance);
        }

        void* FindLocal(const std::type_info& type, bool& ambiguous) const;
        [[noreturn]] static void ThrowUnresolved(const std::string& name);
        [[noreturn]] static void ThrowAmbiguous(const std::string& name);
        [[noreturn]] static void ThrowWhileInjecting(const std::exception& error, const std::string& name);

        DiContainer* _parent;
        std::unordered_map<std::type_index, std::vector<void*>> _bindings;
        std::vector<std::shared_ptr<void>> _owned;
        template <class Hook>
        struct HookEntry
        {
            Hook* hook;
            std::weak_ptr<const void> lifetime;
            bool tracked;

            bool Alive() const { return !tracked || !lifetime.expired(); }
        };

        template <class Hook>
        static void AddHook(std::vector<HookEntry<Hook>>& hooks, Hook& hook);

        std::vector<HookEntry<IInitializable>> _initializables;
        std::vector<HookEntry<IDisposable>> _disposables;
        bool _initialized = false;
        bool _disposed = false;
    };

    namespace Detail
    {
        template <class X>
        struct Parameter<X&>
        {
            static X& Get(DiContainer& container) { return container.Resolve<std::remove_cv_t<X>>(); }
        };

        template <class X>
        struct Parameter<X*>
        {
            static X* Get(DiContainer& container) { return container.TryResolve<std::remove_cv_t<X>>(); }
        };

        template <class X>
        struct Parameter<std::vector<X*>>
        {
            static std::vector<X*> Get(DiContainer& container) { return container.ResolveCollection<X>(); }
        };
    }

    template <class T, class... Args>
    std::tuple<Args...> DiContainer::ResolveArguments()
    {
        static_assert((!std::is_rvalue_reference_v<Args> && ...), "Construct takes references, pointers or lists");
        try
        {
            return std::tuple<Args...>{Detail::Parameter<Args>::Get(*this)...};
        }
        catch (const std::exception& error)
        {
            ThrowWhileInjecting(error, TypeName<T>());
        }
    }
}
