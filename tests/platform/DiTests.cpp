/*
 * Checks the dependency container and the context that drives it. The container maps types to
 * objects, resolves them with a fallback to a parent, and injects an object by calling its
 * Construct with arguments found by parameter type. A context runs its installers to fill a
 * container, injects its objects, initialises the bound hooks, and disposes of them when it is
 * destroyed. The small types below either receive dependencies or write what happens to them into
 * a shared Trace, so that order can be compared.
 */
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using Korvane::Utilities::InvalidOperationException;

namespace
{
    struct IScore
    {
        virtual ~IScore() = default;
        virtual int Score() const = 0;
    };
    struct IReset
    {
        virtual ~IReset() = default;
        virtual void Reset() = 0;
    };
    // Two interfaces, so the interface pointers differ from the object's own.
    struct Board : IScore, IReset
    {
        int score = 5;
        int Score() const override { return score; }
        void Reset() override { score = 0; }
    };
    struct Audio
    {
    };
    struct Haptics
    {
    };

    struct Trace
    {
        std::vector<std::string> calls;
    };

    // Writes its hooks into a Trace it only refers to. The trace must outlive both this object and
    // the context that disposes of it.
    struct Hooked : IInitializable, IDisposable
    {
        Hooked(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
        void Initialize() override { _trace.calls.push_back("init " + _name); }
        void Dispose() override { _trace.calls.push_back("dispose " + _name); }
        Trace& _trace;
        std::string _name;
    };

    struct Hud
    {
        Board* board = nullptr;
        Audio* audio = nullptr;
        Haptics* haptics = nullptr;
        const std::vector<Board*>* boards = nullptr;
        // The parameter kinds carry the rule: a reference is required and makes injection throw
        // when unbound, while a pointer is optional and is null then.
        void Construct(Board& b, Audio* a, Haptics* h)
        {
            board = &b;
            audio = a;
            haptics = h;
        }
    };

    struct Popup
    {
        Audio* audio = nullptr;
        DiContainer* container = nullptr;
        void Construct(Audio* a, DiContainer& c)
        {
            audio = a;
            container = &c;
        }
    };

    // Its own Construct beside the base's: injects both, base first.
    struct PausePopup : Popup
    {
        std::vector<Board*> boards;
        std::vector<std::string> order;
        void Construct(const std::vector<Board*>& b) { boards = b, order.push_back("own"); }
        // Inject uses this in place of calling Construct itself. PausePopup's Construct hides the
        // one in Popup, so both are named by member pointer, and the order of the calls is the
        // order of injection.
        void InjectDependencies(DiContainer& c)
        {
            c.Call(*this, &Popup::Construct);
            order.push_back("base");
            c.Call(*this, &PausePopup::Construct);
        }
    };

    // Lets each test supply its bindings as a lambda. The function must be set before the context
    // runs, as calling an empty std::function throws.
    struct Installer : IInstaller
    {
        std::function<void(DiContainer&)> install;
        void InstallBindings(DiContainer& container) override { install(container); }
    };

    struct SceneContext : Context
    {
        using Context::Context;
        std::vector<Hud*> objects;
        // Called by the context during Run, once the installers have filled the container.
        // Injecting earlier would find no Board for the Hud.
        void InjectObjects(DiContainer& container) override
        {
            for (auto* o : objects)
                container.Inject(*o);
        }
    };
}

TEST(DiContainer, SelfAndInterfaceBindingsResolveToOneObject)
{
    DiContainer container;
    Board board;
    // One object is bound under three types. The IReset part lies at another address than the
    // Board, so each binding needs its own converted pointer.
    container.Bind<Board, IScore, IReset>(board);
    EXPECT_EQ(&container.Resolve<Board>(), &board);
    EXPECT_EQ(container.Resolve<IScore>().Score(), 5);
    container.Resolve<IReset>().Reset();
    EXPECT_EQ(board.score, 0);
    // Casting back down reaches the same Board, so the interface pointer was converted properly
    // and no copy was made.
    EXPECT_EQ(dynamic_cast<Board*>(&container.Resolve<IScore>()), &board);
}

TEST(DiContainer, UnboundAndAmbiguousTypesAreNamed)
{
    DiContainer container;
    // TryResolve answers an unbound type with null, where Resolve throws and names the type.
    EXPECT_EQ(container.TryResolve<Audio>(), nullptr);
    try
    {
        container.Resolve<Audio>();
        FAIL();
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Audio"), std::string::npos) << e.what();
    }

    Board one;
    Board two;
    container.Bind<Board, IScore>(one);
    container.Bind<Board, IScore>(two);
    // With two candidates the container refuses to choose, rather than taking the first or the
    // last.
    EXPECT_THROW(container.Resolve<IScore>(), InvalidOperationException);
}

TEST(DiContainer, ChildFallsBackToItsParentAndMayHideIt)
{
    DiContainer root;
    Audio audio;
    Board rootBoard;
    root.Bind(audio);
    root.Bind(rootBoard);
    // The child refers to its parent by pointer, so the root is declared first and outlives it.
    DiContainer child(&root);
    Board childBoard;
    child.Bind(childBoard);

    EXPECT_EQ(&child.Resolve<Audio>(), &audio);
    // The child's own binding is taken before the parent is asked, so two boards along the chain
    // do not count as ambiguous.
    EXPECT_EQ(&child.Resolve<Board>(), &childBoard);
    EXPECT_EQ(&root.Resolve<Board>(), &rootBoard);
}

TEST(DiContainer, ConstructGetsRequiredOptionalAndContainerParameters)
{
    DiContainer container;
    Board board;
    Audio audio;
    container.Bind(board);
    container.Bind(audio);

    Hud hud;
    container.Inject(hud);
    EXPECT_EQ(hud.board, &board);
    EXPECT_EQ(hud.audio, &audio);
    EXPECT_EQ(hud.haptics, nullptr);

    DiContainer empty;
    Hud orphan;
    try
    {
        empty.Inject(orphan);
        FAIL();
    }
    catch (const InvalidOperationException& e)
    {
        std::string message = e.what();
        EXPECT_NE(message.find("Board"), std::string::npos) << message;
        // The message names both the missing type and the object that wanted it, so a failed
        // injection can be traced.
        EXPECT_NE(message.find("Hud"), std::string::npos) << message;
    }
}

TEST(DiContainer, BaseAndOwnConstructBothRunWithACollection)
{
    DiContainer container;
    Audio audio;
    Board a;
    Board b;
    container.Bind(audio);
    // Binds the list as a whole, which is what a parameter of type const std::vector<Board*>&
    // receives, in the order given here.
    container.BindCollection<Board>({&a, &b});
    PausePopup popup;
    container.Inject(popup);
    EXPECT_EQ(popup.audio, &audio);
    EXPECT_EQ(popup.container, &container);
    EXPECT_EQ(popup.boards, (std::vector<Board*>{&a, &b}));
    EXPECT_EQ(popup.order, (std::vector<std::string>{"base", "own"}));
}

TEST(DiContainer, OwnedBindingsLiveAsLongAsTheContainer)
{
    std::weak_ptr<Board> weak;
    {
        DiContainer container;
        auto board = std::make_shared<Board>();
        weak = board;
        // Moving the pointer in leaves the container as the only owner. The weak pointer shows the
        // board alive inside the scope and gone with the container.
        container.Bind<Board, IScore>(std::move(board));
        EXPECT_EQ(container.Resolve<IScore>().Score(), 5);
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
}

TEST(Context, InstallsInjectsThenInitialisesInBindingOrderAndDisposesInReverse)
{
    Trace trace;
    Board board;
    Hud hud;
    Hooked first(trace, "first");
    Hooked second(trace, "second");
    auto sceneInstaller = std::make_shared<Installer>();
    sceneInstaller->install = [&](DiContainer& c) {
        trace.calls.push_back("install scene");
        c.Bind(board);
        c.Bind<Hooked, IInitializable, IDisposable>(first);
        // Bound without naming the interfaces, it is still initialised and disposed of: the
        // context finds the hooks from the object's type.
        c.Bind(second);
        c.Bind(first); // bound twice, hooked once
    };

    {
        SceneContext context;
        context.objects.push_back(&hud);
        // Passed by reference, so the installer has to outlive the context; it is declared outside
        // the scope for that. The local one below is passed as a shared pointer.
        context.AddInstaller(*sceneInstaller);
        // Added at run time, before the context runs.
        auto local = std::make_shared<Installer>();
        local->install = [&](DiContainer&) { trace.calls.push_back("install local"); };
        context.AddInstaller(local);

        context.Run();
        EXPECT_EQ(hud.board, &board);
        // A context runs once. A second run throws, and the trace shows that no installer or hook
        // was run again.
        EXPECT_THROW(context.Run(), InvalidOperationException);
        // Marks the time between Run and the closing brace, where the context's destruction
        // disposes of the hooks.
        trace.calls.push_back("running");
    }
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"install scene", "install local", "init first", "init second",
                                                     "running", "dispose second", "dispose first"}));
}

TEST(Context, AThrowingHookIsLoggedAndTheOthersStillRun)
{
    struct Failing : IInitializable
    {
        void Initialize() override { throw std::runtime_error("no config"); }
    };
    Trace trace;
    Failing failing;
    Hooked after(trace, "after");
    Context context;
    auto installer = std::make_shared<Installer>();
    installer->install = [&](DiContainer& c) {
        // Bound first, so its exception comes before the other hook's turn and would keep it from
        // running if it got out of the loop.
        c.Bind(failing);
        c.Bind(after);
    };
    context.AddInstaller(installer);
    // Capturing has to begin before Run, which logs the exception and returns normally.
    LogCapture log;
    context.Run();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"init after"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "no config"));
}
