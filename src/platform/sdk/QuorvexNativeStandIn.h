#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Platform
{
    class JavaEnvironment;
    class SceneManager;
    struct QuorvexNativeState;

    // The campaign SDK's native side as the desktop runs it: the manager class and its
    // singleton, the three status enum classes and the completion-callback interface, answering
    // from a script (assets/quorvex-sim.json): campaigns by event name (one, or a list cycled per
    // request), limits, client id, last impressions, content and the answer and delay of a
    // presented creative. A presentation answers "onComplete" on a thread of its own: after the
    // script's delay with its answer, or, once ShowCreatives was called, an in-app creative as
    // the player answers its card.
    class QuorvexNativeStandIn
    {
    public:
        static constexpr const char* ManagerClass = "com.selvin.quorvex.plugin.QuorvexManager";
        static constexpr const char* CallbackInterface =
            "com.selvin.quorvex.plugin.QuorvexManager$PresentCampaignCallback";
        static constexpr const char* EnvironmentClass = "com.selvin.quorvex.network.Environment";
        static constexpr const char* SubscriptionStateClass = "com.selvin.quorvex.model.config.SubscriptionState";
        static constexpr const char* InAppStatusClass = "com.selvin.quorvex.model.config.InAppStatus";
        static constexpr const char* ScriptFileName = "quorvex-sim.json";
        static constexpr std::size_t ScriptReadLimit = std::size_t{1} << 20;

        // Throws ArgumentException naming the place of the first fault in the script.
        explicit QuorvexNativeStandIn(std::string_view script);
        // Reads the script from the assets folder.
        static std::unique_ptr<QuorvexNativeStandIn> FromAssets(const std::filesystem::path& assetsDir);

        // Pending presentations are dropped without answering; later calls into the native
        // side throw JavaException.
        ~QuorvexNativeStandIn();
        QuorvexNativeStandIn(const QuorvexNativeStandIn&) = delete;
        QuorvexNativeStandIn& operator=(const QuorvexNativeStandIn&) = delete;

        // Defines the SDK's classes in the environment, and the Android player when it is missing.
        void Install(const std::shared_ptr<JavaEnvironment>& environment);

        // Blocks until every presentation started so far has answered.
        void WaitForPresentations();

        // From now on an in-app creative is drawn as a card over the game (Buy, Close), and the
        // player's choice is its answer. Main thread.
        void ShowCreatives(SceneManager& scenes);

    private:
        std::shared_ptr<QuorvexNativeState> _state;
    };
}
