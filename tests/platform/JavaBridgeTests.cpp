/*
 * Checks calls between native code and Java-style classes whose methods are C++ lambdas registered
 * with an environment. The fixture makes a fresh environment the current one, fills it with a
 * class, objects and a listener interface, and clears the current environment afterwards. Calls go
 * out through JavaObject and JavaClass, which pick a method by name, argument kinds and result
 * kind, and come back in through a JavaProxy. Misuse must surface as a JavaException, and the
 * environment's record of calls is read back for order, arguments and thread.
 */
#include "platform/sdk/JavaClass.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/JavaProxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

using namespace Platform;

namespace
{
    // Builds a method that hands back its first argument, or an empty value when it returns void
    // or got no arguments. The body knows nothing of the method's name, so an int "twice" built
    // here answers 21 for 21; the name serves the lookup alone.
    JavaMethod Echo(std::string name, std::vector<JavaParam> params, JavaKind returns)
    {
        return JavaMethod::Make(std::move(name), std::move(params), returns, [returns](const JavaArgs& args) {
            return returns == JavaKind::Void || args.empty() ? JavaValue() : args[0];
        });
    }

    // gtest makes a new fixture object for each test, so classes and recorded calls do not carry
    // over from one test to the next.
    class JavaBridge : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            env = std::make_shared<JavaEnvironment>();
            // JavaClass::Find and JavaObject::FromProxy take no environment and depend on the
            // current one, so it has to be set before a test body runs.
            JavaEnvironment::SetCurrent(env);
            activity = env->NewObject("android.app.Activity", {});
            // Two methods share the name "twice" and differ in argument and result kind, so the
            // tests can tell whether lookup uses the whole signature: the int one echoes, the
            // string one doubles. "broken" declares an int but answers a string, and "fails"
            // throws; both feed the error cases.
            thing = env->NewObject(
                "com.example.Thing",
                {Echo("twice", {JavaParam::Of(JavaKind::Int)}, JavaKind::Int),
                 JavaMethod::Make(
                     "twice", {JavaParam::Of(JavaKind::String)}, JavaKind::String,
                     [](const JavaArgs& args) { return JavaValue::String(*args[0].AsString() + *args[0].AsString()); }),
                 Echo("take", {JavaParam::Object("android.app.Activity"), JavaParam::Of(JavaKind::Double)},
                      JavaKind::Void),
                 Echo("name", {JavaParam::Of(JavaKind::String)}, JavaKind::String),
                 JavaMethod::Make("broken", {}, JavaKind::Int, [](const JavaArgs&) { return JavaValue::String("no"); }),
                 JavaMethod::Make("fails", {}, JavaKind::Void,
                                  [](const JavaArgs&) -> JavaValue { throw JavaException("native failure"); })});
            // The body of "make" captures the fixture and reads thing when it is called, so the
            // fixture must outlive such calls. LIMIT holds an int and NONE a null, which lets
            // static reads be checked for a kind mismatch and for a null object.
            env->DefineClass("com.example.Factory",
                             {JavaMethod::Make("make", {}, JavaKind::Object,
                                               [this](const JavaArgs&) { return JavaValue::Object(thing); })},
                             {{"LIMIT", JavaValue::Int(7)}, {"NONE", JavaValue::Null()}});
            env->DefineInterface("com.example.Listener", {{"onDone", {JavaParam::Of(JavaKind::Bool)}, JavaKind::Void}});
        }

        // Clears the process-wide setting, so that code running after the test does not find this
        // test's classes.
        void TearDown() override { JavaEnvironment::SetCurrent(nullptr); }

        std::shared_ptr<JavaEnvironment> env;
        // Fits the Activity parameter of "take", while thing is the object of the wrong class for
        // it.
        JavaObject activity;
        JavaObject thing;
    };

    // Passes a Java callback on to a function. Invoke ignores the method name because the
    // interface declares just "onDone", and it reads args[0] without checking the count, relying
    // on calls being matched against the interface first.
    class Listener final : public JavaProxy
    {
    public:
        // The name given to the base has to be an interface defined in the environment, or
        // FromProxy throws.
        explicit Listener(std::function<void(bool)> onDone)
            : JavaProxy("com.example.Listener"), _onDone(std::move(onDone))
        {
        }

        JavaValue Invoke(std::string_view, const JavaArgs& args) override
        {
            _onDone(args[0].AsBool());
            // An empty value is the answer of a void method.
            return {};
        }

    private:
        std::function<void(bool)> _onDone;
    };
}

TEST_F(JavaBridge, MethodsAreFoundByNameResultAndArgumentKinds)
{
    // The int argument and int result select the echoing overload, so 21 comes back unchanged; the
    // string call below reaches the doubling one under the same name.
    EXPECT_EQ(thing.CallInt("twice", {JavaValue::Int(21)}), 21);
    EXPECT_EQ(thing.CallString("twice", {JavaValue::String("ab")}), "abab");
    EXPECT_NO_THROW(thing.CallVoid("take", {JavaValue::Object(activity), JavaValue::Double(3.0)}));
    // A null fits any reference parameter, and a null string answer reads as nothing.
    EXPECT_NO_THROW(thing.CallVoid("take", {JavaValue::Null(), JavaValue::Double(3.0)}));
    EXPECT_EQ(thing.CallString("name", {JavaValue::Null()}), std::nullopt);
    // The object that comes back through the factory compares equal to the fixture's own handle.
    EXPECT_EQ(JavaClass::Find("com.example.Factory").CallStaticObject("make"), thing);
    EXPECT_EQ(JavaClass::Find("com.example.Factory").GetStatic(JavaKind::Int, "LIMIT").AsInt(), 7);
    // A null field may be read as an object and gives a null handle, not a kind error.
    EXPECT_TRUE(JavaClass::Find("com.example.Factory").GetStaticObject("NONE").IsNull());
}

TEST_F(JavaBridge, EveryMisuseIsAClearError)
{
    // A default-constructed object is a null reference; calling through it must throw.
    const JavaObject null;
    struct Case
    {
        const char* what;
        std::function<void()> call;
        // A fragment to be found somewhere in the error text, not the whole of it.
        const char* message;
    };
    // Lookup errors spell out the signature that was asked for. Passing Long(2) where an int is
    // declared reports 'twice(long) -> int', so kinds are matched exactly and numbers are not
    // converted. A null argument shows as "null" and does not fit an int.
    const Case cases[] = {
        {"unknown class", [] { JavaClass::Find("com.example.Missing"); }, "Java class not found: com.example.Missing"},
        {"unknown method", [&] { thing.CallInt("size"); }, "No method 'size() -> int' on com.example.Thing"},
        {"wrong argument kind", [&] { thing.CallInt("twice", {JavaValue::Long(2)}); },
         "No method 'twice(long) -> int'"},
        {"wrong result kind", [&] { thing.CallLong("twice", {JavaValue::Int(2)}); }, "No method 'twice(int) -> long'"},
        {"too many arguments",
         [&] {
             thing.CallInt("twice", {JavaValue::Int(1), JavaValue::Int(2)});
         },
         "twice(int, int)"},
        {"null for a primitive", [&] { thing.CallInt("twice", {JavaValue::Null()}); }, "twice(null) -> int"},
        {"object of another class",
         [&] {
             // Both sides are of kind Object here, so the mismatch lies in the class, and the
             // message therefore names the class of the object passed.
             thing.CallVoid("take", {JavaValue::Object(thing), JavaValue::Double(1.0)});
         },
         "take(Object com.example.Thing, double)"},
        {"call on a null object", [&] { null.CallString("getName"); },
         "Attempt to call 'getName' on a null Java object"},
        {"body answers another kind", [&] { thing.CallInt("broken"); }, "answered \"no\""},
        {"unknown static method", [] { JavaClass::Find("com.example.Factory").CallStaticObject("build"); },
         "No static method 'build() -> Object'"},
        {"unknown static field", [] { JavaClass::Find("com.example.Factory").GetStaticObject("ALL"); },
         "No static field 'ALL'"},
        {"static field of another kind", [] { JavaClass::Find("com.example.Factory").GetStaticObject("LIMIT"); },
         "is not of kind Object"},
        {"value read as another kind", [] { JavaValue::Int(1).AsBool(); }, "Java value 1 is not of kind boolean"},
        {"native side throws", [&] { thing.CallVoid("fails"); }, "native failure"},
    };
    for (const auto& c : cases)
    {
        // Adds the case's name to failures reported in this pass of the loop.
        SCOPED_TRACE(c.what);
        try
        {
            c.call();
            // Reached when the call returned normally; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error";
        }
        catch (const JavaException& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(JavaBridge, WithoutAnEnvironmentClassesAndProxiesAreErrors)
{
    // SetUp has already defined the factory, so the errors below come from the lack of a current
    // environment and not from an unknown name.
    JavaEnvironment::SetCurrent(nullptr);
    EXPECT_THROW(JavaClass::Find("com.example.Factory"), JavaException);
    EXPECT_THROW(JavaObject::FromProxy(std::make_shared<Listener>([](bool) {})), JavaException);
}

TEST_F(JavaBridge, ProxyIsCalledFromAnotherThreadThroughItsInterface)
{
    // Carries the answer and the id of the thread the listener ran on. A promise accepts one
    // value, so the listener may be answered just once in this test.
    std::promise<std::pair<bool, std::thread::id>> answered;
    auto proxy = JavaObject::FromProxy(std::make_shared<Listener>([&](bool value) {
        answered.set_value({value, std::this_thread::get_id()});
    }));
    EXPECT_EQ(proxy.ClassName(), "com.example.Listener");
    // Only the interface's methods reach the proxy.
    EXPECT_THROW(proxy.CallVoid("onDone", {JavaValue::Int(1)}), JavaException);
    EXPECT_THROW(proxy.CallVoid("onCancel"), JavaException);

    // The thread holds its own copy of the handle. An exception leaving a thread function ends the
    // program, so this call must be one the interface accepts.
    std::thread native([proxy] { proxy.CallVoid("onDone", {JavaValue::Bool(true)}); });
    native.join();
    auto [value, thread] = answered.get_future().get();
    EXPECT_TRUE(value);
    // The listener ran on the thread that made the call and was not handed over to the test's
    // thread.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_THROW(JavaObject::FromProxy(nullptr), JavaException);
}

TEST_F(JavaBridge, ProxyNeedsADefinedInterface)
{
    // "com.example.Thing" is the class of an existing object but was never defined as an
    // interface, so it cannot back a proxy.
    class Stranger final : public JavaProxy
    {
    public:
        Stranger() : JavaProxy("com.example.Thing") {}
        JavaValue Invoke(std::string_view, const JavaArgs&) override { return {}; }
    };
    EXPECT_THROW(JavaObject::FromProxy(std::make_shared<Stranger>()), JavaException);
}

TEST_F(JavaBridge, RecordKeepsEveryCrossingInOrderWithItsArguments)
{
    auto proxy = JavaObject::FromProxy(std::make_shared<Listener>([](bool) {}));
    // Starts the record afresh, so that index 0 below is the call to "make".
    env->ClearCalls();
    JavaClass::Find("com.example.Factory")
        .CallStaticObject("make")
        .CallVoid("take", {JavaValue::Object(activity), JavaValue::Double(0.5)});
    JavaClass::Find("com.example.Factory").GetStatic(JavaKind::Int, "LIMIT");
    // Joining at once fixes this call as the last entry of the record.
    std::thread([proxy] { proxy.CallVoid("onDone", {JavaValue::Bool(false)}); }).join();
    // A call that finds no method leaves no entry, which is why the count below is four and not
    // five.
    EXPECT_THROW(thing.CallInt("size"), JavaException);

    const auto calls = env->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Kind, JavaCallKind::Static);
    EXPECT_EQ(calls[0].ClassName, "com.example.Factory");
    EXPECT_EQ(calls[0].Member, "make");
    EXPECT_EQ(calls[1].Kind, JavaCallKind::Instance);
    EXPECT_EQ(calls[1].Member, "take");
    EXPECT_EQ(calls[1].Args, (JavaArgs{JavaValue::Object(activity), JavaValue::Double(0.5)}));
    EXPECT_EQ(calls[2].Kind, JavaCallKind::StaticField);
    EXPECT_EQ(calls[2].Member, "LIMIT");
    EXPECT_EQ(calls[3].Kind, JavaCallKind::Proxy);
    EXPECT_EQ(calls[3].Args, JavaArgs{JavaValue::Bool(false)});
    // The entry holds the id of the calling thread, here the short-lived one and not the test's.
    EXPECT_NE(calls[3].Thread, calls[0].Thread);
    EXPECT_EQ(env->CallsOf("take").size(), 1u);
}

TEST(JavaValue, KindsAndTextsForRecords)
{
    struct Case
    {
        JavaValue value;
        JavaKind kind;
        const char* text;
    };
    // A missing string and a null object both collapse to kind Null. The texts keep kinds apart: a
    // long ends in L and strings are quoted.
    const Case cases[] = {
        {JavaValue::Null(), JavaKind::Null, "null"},
        {JavaValue::Bool(true), JavaKind::Bool, "true"},
        {JavaValue::Int(-3), JavaKind::Int, "-3"},
        {JavaValue::Long(5), JavaKind::Long, "5L"},
        {JavaValue::Double(1.5), JavaKind::Double, "1.5"},
        {JavaValue::String("a"), JavaKind::String, "\"a\""},
        {JavaValue::String(std::optional<std::string>()), JavaKind::Null, "null"},
        {JavaValue::StringArray({"a", "b"}), JavaKind::StringArray, "[\"a\", \"b\"]"},
        {JavaValue::Object(JavaObject()), JavaKind::Null, "null"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value.Kind(), c.kind) << c.text;
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    // Values of different kinds never compare equal, even when their numbers do.
    EXPECT_NE(JavaValue::Int(5), JavaValue::Long(5));
}
