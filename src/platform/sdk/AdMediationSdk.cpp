/*
 * Plays an ad-mediation SDK from a JSON script instead of a network. The script is read and
 * checked into an AdSimScript, and from then on each load of a unit takes its next scripted result
 * while shows are handed to an IAdPresenter. The SDK object is a thin shell over a shared State
 * that holds the script, the presenter and one record per unit id. Load and show results travel
 * through Later, which raises the SDK's events from a scheduled callback if the SDK still exists.
 * A full-screen show needs a finished, successful load first, and uses it up.
 */
#include "platform/sdk/AdMediationSdk.h"

#include "platform/async/Scheduler.h"
#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

namespace Platform
{
    using Korvane::Utilities::ArgumentException;
    using Json = nlohmann::json;

    namespace
    {
        // Builds messages such as "ads-sim.json: units.x.attempts[1]: must be ...". Being
        // noreturn, it lets the checks below go on as if the value were good, without an else or a
        // return after each call.
        [[noreturn]] void Fault(const std::string& path, const std::string& message)
        {
            throw ArgumentException(std::string(AdMediationSdk::ScriptFileName) + ": " + path + ": " + message);
        }

        int IntValue(const Json& value, const std::string& path, int least)
        {
            if (!value.is_number_integer())
                Fault(path, "must be an integer");
            // The JSON library stores non-negative numbers as unsigned, so they are compared as
            // unsigned first. Read straight as int64, 18446744073709551615 would turn into -1 and
            // could pass for a valid negative code. 2147483648 is refused here too, being one
            // above the int limit.
            const bool fits =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : value.get<std::int64_t>() >= least &&
                          value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            // The unsigned branch above tests the upper limit alone, so the lower one is tested
            // here for both. By now the value is known to fit int64.
            if (!fits || value.get<std::int64_t>() < least)
                Fault(path, "must be a whole number from " + std::to_string(least) + " up");
            return static_cast<int>(value.get<std::int64_t>());
        }

        // Accepts whole numbers as well as fractions, so 2 gives 2.0; 0, negatives and non-finite
        // values are faults.
        double PositiveNumber(const Json& value, const std::string& path)
        {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
                Fault(path, "must be a number above 0");
            return value.get<double>();
        }

        // Null means the key is absent, which leaves the caller's default in place. A key present
        // with a JSON null still yields a pointer. The pointer leads into the object and lasts no
        // longer than it does.
        const Json* Member(const Json& object, const char* key)
        {
            auto found = object.find(key);
            return found == object.end() ? nullptr : &*found;
        }

        // Runs action on the main thread: at the next frame, or once ms have passed.
        void Notify(int ms, std::function<void()> action)
        {
            Scheduler* scheduler = Scheduler::Current();
            // Without a scheduler the action runs at once, inside the caller, and ms is ignored.
            // Callers must therefore have their state in order before they call, because event
            // handlers may run before this returns.
            if (scheduler == nullptr)
            {
                action();
                return;
            }
            if (ms <= 0)
            {
                scheduler->Post(std::move(action));
                return;
            }
            // The delay and action are passed as parameters, not captured: a coroutine copies its
            // parameters into its own frame, while captures would die with this temporary lambda
            // at the end of the statement, before the delay is over.
            [](int delay, std::function<void()> later) -> Task<> {
                co_await Delay(delay);
                later();
            }(ms, std::move(action))
                                                              .Forget();
        }

        // A function-local static is built at first use, so it does not depend on the order in
        // which other globals are set up.
        std::shared_ptr<AdMediationSdk>& TheCurrent()
        {
            static std::shared_ptr<AdMediationSdk> current;
            return current;
        }
    }

    AdSimScript AdSimScript::Parse(std::string_view text)
    {
        // With exceptions turned off, a syntax error comes back as a discarded value, so bad JSON
        // is reported through Fault like the other errors. Keys that are not looked up below are
        // ignored.
        Json root = Json::parse(text, nullptr, false);
        if (root.is_discarded())
            Fault("(file)", "is not JSON");
        if (!root.is_object())
            Fault("(file)", "must be an object");
        AdSimScript script;
        // Three cases: an absent key keeps the default of 0, a number is the delay, and null
        // empties the optional, which makes InitializeSdk stop before it reports anything.
        if (const Json* delay = Member(root, "startDelayMs"))
            script.StartDelayMs =
                delay->is_null() ? std::nullopt : std::optional<int>(IntValue(*delay, "startDelayMs", 0));
        if (const Json* tablet = Member(root, "tablet"))
        {
            if (!tablet->is_boolean())
                Fault("tablet", "must be true or false");
            script.Tablet = tablet->get<bool>();
        }
        if (const Json* density = Member(root, "density"))
            script.Density = PositiveNumber(*density, "density");
        if (const Json* delay = Member(root, "loadDelayMs"))
            script.LoadDelayMs = IntValue(*delay, "loadDelayMs", 0);
        if (const Json* seconds = Member(root, "showSeconds"))
            script.ShowSeconds = PositiveNumber(*seconds, "showSeconds");
        if (const Json* units = Member(root, "units"))
        {
            if (!units->is_object())
                Fault("units", "must be an object");
            for (const auto& [id, unit] : units->items())
            {
                const std::string path = "units." + id;
                if (!unit.is_object())
                    Fault(path, "must be an object");
                Unit parsed;
                if (const Json* network = Member(unit, "network"))
                {
                    if (!network->is_string())
                        Fault(path + ".network", "must be a text");
                    parsed.Network = network->get<std::string>();
                }
                if (const Json* attempts = Member(unit, "attempts"))
                {
                    if (!attempts->is_array() || attempts->empty())
                        Fault(path + ".attempts", "must be a list of at least one attempt");
                    // A new Unit starts with one fill, which must go before the scripted list is
                    // read; otherwise [204] would become 0, 204 and the first load would succeed.
                    // A unit without the key keeps that fill and so fills at each load.
                    parsed.Attempts.clear();
                    for (std::size_t i = 0; i < attempts->size(); ++i)
                    {
                        const Json& attempt = (*attempts)[i];
                        const std::string place = path + ".attempts[" + std::to_string(i) + "]";
                        // "fill" is stored as 0, so a literal 0 is refused to keep error codes
                        // distinct from fills. Negative codes are allowed down to the int minimum.
                        // For example, ["fill", 204] becomes 0, 204.
                        if (attempt.is_string() && attempt.get<std::string>() == "fill")
                            parsed.Attempts.push_back(0);
                        else if (attempt.is_number_integer() && attempt.get<std::int64_t>() != 0)
                            parsed.Attempts.push_back(IntValue(attempt, place, std::numeric_limits<int>::min()));
                        else
                            Fault(place, "must be \"fill\" or an error code other than 0");
                    }
                }
                script.Units[id] = std::move(parsed);
            }
        }
        return script;
    }

    // Held by the SDK through a shared_ptr and by posted callbacks through weak ones, so pending
    // notifications do not keep it alive.
    struct AdMediationSdk::State
    {
        // Set by the constructor and cleared by the destructor; Later tests it before it touches
        // the SDK.
        AdMediationSdk* Owner = nullptr;
        AdSimScript Script;
        std::shared_ptr<IAdPresenter> Presenter;
        bool Verbose = false;
        std::string SdkKey;
        std::string UserId;
        // Started means InitializeSdk was called, Initialized that the start delay has passed. A
        // script with a null delay leaves the first true and the second false.
        bool Started = false;
        bool Initialized = false;
        bool Muted = false;
        std::optional<bool> Consent;

        struct Unit
        {
            // Counts load requests, failed ones included, and doubles as the index of the next
            // scripted attempt.
            std::size_t Loads = 0;
            // A loaded ad not yet shown (banner: loaded at all).
            bool Loaded = false;
            bool BannerCreated = false;
            bool BannerShown = false;
            BannerAnchor Anchor = BannerAnchor::BottomCenter;
            std::optional<Color> Background;
            std::map<std::string, std::string> Extras;
            // True from an accepted show until its end has been processed; it blocks a second show
            // of the same unit.
            bool Showing = false;
        };
        std::map<std::string, Unit, std::less<>> Units;

        // Creates the record when the id is new, so even setting a colour makes the unit appear in
        // ShowMediationDebugger. Map entries stay where they are on insertion, so the reference
        // outlasts later additions. Queries use Find, which adds nothing.
        Unit& Of(const std::string& id) { return Units[id]; }
        const Unit* Find(const std::string& id) const
        {
            auto found = Units.find(id);
            return found == Units.end() ? nullptr : &found->second;
        }

        // The error code of the unit's next load (0: a fill).
        int NextAttempt(const std::string& id)
        {
            Unit& unit = Of(id);
            auto scripted = Script.Units.find(id);
            // The count goes up before the script is consulted, so loads of units the script does
            // not name are counted as well.
            const std::size_t index = unit.Loads++;
            if (scripted == Script.Units.end())
                return AdSimScript::NoFillCode;
            const auto& attempts = scripted->second.Attempts;
            // The last attempt repeats. With 0, 204 the first load has index 0 and fills, the
            // second has index 1 and fails with 204, and the third has index 2, held at 1, and
            // fails again. The subtraction needs a non-empty list, which Parse ensures.
            return attempts[std::min(index, attempts.size() - 1)];
        }

        std::string NetworkOf(const std::string& id) const
        {
            auto scripted = Script.Units.find(id);
            return scripted == Script.Units.end() ? std::string() : scripted->second.Network;
        }

        // The fraction is cut off, not rounded: a phone at density 1.25 gives 62 from 62.5, a
        // tablet at 1.5 gives 135.
        int BannerHeight() const { return static_cast<int>((Script.Tablet ? 90 : 50) * Script.Density); }
    };

    namespace
    {
        // Runs fn with the SDK later on the main thread, unless it is gone by then.
        template <class Fn>
        void Later(const std::shared_ptr<AdMediationSdk::State>& state, int ms, Fn fn)
        {
            // A weak pointer lets the state go while a callback waits. When it runs, lock keeps
            // the state alive for the length of fn, and the Owner test covers a state that has
            // outlived its SDK.
            std::weak_ptr<AdMediationSdk::State> weak = state;
            Notify(ms, [weak, fn = std::move(fn)]() mutable {
                if (auto live = weak.lock(); live && live->Owner)
                    fn(*live->Owner, *live);
            });
        }
    }

    AdMediationSdk::AdMediationSdk(AdSimScript script, std::shared_ptr<IAdPresenter> presenter)
        : _state(std::make_shared<State>())
    {
        _state->Owner = this;
        _state->Script = std::move(script);
        // A null presenter is replaced by one without a screen, so the show methods can call
        // Presenter without testing it.
        _state->Presenter = presenter ? std::move(presenter) : std::make_shared<ScriptedAdPresenter>();
    }

    AdMediationSdk::~AdMediationSdk()
    {
        // A callback that is running may still hold the state, so letting go of the pointer is not
        // enough; clearing Owner stops whatever it posts afterwards from reaching this object.
        _state->Owner = nullptr;
    }

    std::string AdMediationSdk::ReadScript(const std::filesystem::path& assetsDir)
    {
        std::ifstream in(assetsDir / ScriptFileName, std::ios::binary);
        if (!in)
            Fault("(file)", "cannot be read from " + assetsDir.string());
        constexpr std::streamsize MaxScriptBytes = 1 << 20;
        // One byte more than the limit is requested, so that an oversized file shows itself:
        // 1048576 bytes pass, 1048577 do not. A shorter file ends the read early, and gcount then
        // gives the true length to cut the text to.
        std::string text(MaxScriptBytes + 1, '\0');
        in.read(text.data(), MaxScriptBytes + 1);
        if (in.gcount() > MaxScriptBytes)
            Fault("(file)", "is larger than 1 MiB");
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    }

    std::shared_ptr<AdMediationSdk> AdMediationSdk::Current()
    {
        return TheCurrent();
    }
    void AdMediationSdk::SetCurrent(std::shared_ptr<AdMediationSdk> sdk)
    {
        TheCurrent() = std::move(sdk);
    }

    void AdMediationSdk::SetVerboseLogging(bool enabled)
    {
        _state->Verbose = enabled;
    }
    void AdMediationSdk::SetSdkKey(std::string key)
    {
        _state->SdkKey = std::move(key);
    }
    void AdMediationSdk::SetUserId(std::string userId)
    {
        _state->UserId = std::move(userId);
    }
    bool AdMediationSdk::VerboseLogging() const
    {
        return _state->Verbose;
    }
    const std::string& AdMediationSdk::UserId() const
    {
        return _state->UserId;
    }
    bool AdMediationSdk::IsInitialized() const
    {
        return _state->Initialized;
    }

    void AdMediationSdk::InitializeSdk()
    {
        // Later calls do nothing, even while the first is still waiting out its delay, so
        // OnSdkInitialized is raised at most once per SDK.
        if (_state->Started)
            return;
        _state->Started = true;
        if (_state->Verbose)
            Log::Info("[AdMediation]: starting for user " + _state->UserId);
        if (!_state->Script.StartDelayMs)
            return;
        Later(_state, *_state->Script.StartDelayMs, [](AdMediationSdk& sdk, State& state) {
            // Set before the event, so handlers already see IsInitialized as true.
            state.Initialized = true;
            sdk.OnSdkInitialized.Raise();
        });
    }

    void AdMediationSdk::CreateBanner(const std::string& unitId, BannerAnchor anchor)
    {
        auto& unit = _state->Of(unitId);
        unit.BannerCreated = true;
        unit.Anchor = anchor;
        unit.Loaded = false;
        // The result is drawn at the call, not when the delay ends, so overlapping loads take
        // attempts in the order they were requested.
        const int code = _state->NextAttempt(unitId);
        Later(_state, _state->Script.LoadDelayMs, [unitId, code](AdMediationSdk& sdk, State& state) {
            state.Of(unitId).Loaded = code == 0;
            if (code == 0)
                sdk.OnBannerLoaded.Raise(unitId);
            else
                sdk.OnBannerLoadFailed.Raise(unitId, code);
        });
    }

    void AdMediationSdk::SetBannerBackgroundColor(const std::string& unitId, Color color)
    {
        _state->Of(unitId).Background = color;
    }

    void AdMediationSdk::SetBannerExtraParameter(const std::string& unitId, const std::string& key,
                                                 const std::string& value)
    {
        _state->Of(unitId).Extras[key] = value;
    }

    void AdMediationSdk::ShowBanner(const std::string& unitId)
    {
        auto& unit = _state->Of(unitId);
        // Needs an earlier CreateBanner but not a finished load. A repeated show is dropped, so
        // the presenter gets one ShowBanner for each HideBanner that follows.
        if (!unit.BannerCreated || unit.BannerShown)
            return;
        unit.BannerShown = true;
        _state->Presenter->ShowBanner(unitId, _state->BannerHeight(), unit.Anchor);
    }

    void AdMediationSdk::HideBanner(const std::string& unitId)
    {
        auto& unit = _state->Of(unitId);
        if (!unit.BannerShown)
            return;
        unit.BannerShown = false;
        _state->Presenter->HideBanner(unitId);
    }

    namespace
    {
        // Shared by both full-screen formats; the member pointer picks Interstitial or Rewarded
        // and is applied to the live SDK only when the callback runs. Loading again discards a
        // ready ad at once, so the unit is not ready until the new result arrives.
        void Load(const std::shared_ptr<AdMediationSdk::State>& state, const std::string& unitId,
                  AdMediationSdk::FullScreenEvents AdMediationSdk::*events)
        {
            state->Of(unitId).Loaded = false;
            const int code = state->NextAttempt(unitId);
            Later(state, state->Script.LoadDelayMs,
                  [unitId, code, events](AdMediationSdk& sdk, AdMediationSdk::State& s) {
                      s.Of(unitId).Loaded = code == 0;
                      if (code == 0)
                          (sdk.*events).Loaded.Raise(unitId);
                      else
                          (sdk.*events).LoadFailed.Raise(unitId, code);
                  });
        }

        // The error code of a show that cannot start.
        constexpr int NotReadyCode = -24;

        void Show(const std::shared_ptr<AdMediationSdk::State>& state, const std::string& unitId, AdFormat format,
                  AdMediationSdk::FullScreenEvents AdMediationSdk::*events)
        {
            auto& unit = state->Of(unitId);
            // Refused when nothing is loaded or the unit is still on screen. The refusal changes
            // no state, so an ad loaded during a show stays available for the next one.
            if (!unit.Loaded || unit.Showing)
            {
                Later(state, 0, [unitId, events](AdMediationSdk& sdk, AdMediationSdk::State&) {
                    (sdk.*events).DisplayFailed.Raise(unitId, NotReadyCode);
                });
                return;
            }
            // The ad is used up here, before any callback or presenter call, since either may run
            // handlers at once when there is no scheduler.
            unit.Loaded = false;
            unit.Showing = true;
            Later(state, 0, [unitId, events](AdMediationSdk& sdk, AdMediationSdk::State&) {
                (sdk.*events).Displayed.Raise(unitId);
            });
            // The state owns the presenter, and the presenter may keep these callbacks, as
            // ScriptedAdPresenter does in Held. A strong pointer in them would close a cycle and
            // neither would be freed.
            std::weak_ptr<AdMediationSdk::State> weak = state;
            state->Presenter->PresentFullScreen(
                format, unitId, state->NetworkOf(unitId),
                [weak, unitId, events] {
                    if (auto live = weak.lock())
                        Later(live, 0, [unitId, events](AdMediationSdk& sdk, AdMediationSdk::State&) {
                            (sdk.*events).Clicked.Raise(unitId);
                        });
                },
                [weak, unitId, format, events](AdPresentationEnd end) {
                    auto live = weak.lock();
                    if (!live)
                        return;
                    Later(live, 0, [unitId, format, events, end](AdMediationSdk& sdk, AdMediationSdk::State& s) {
                        // Cleared before the events are raised, so a handler of Hidden or
                        // DisplayFailed can show the unit again if another ad has loaded.
                        s.Of(unitId).Showing = false;
                        if (end == AdPresentationEnd::FailedToDisplay)
                        {
                            (sdk.*events).DisplayFailed.Raise(unitId, NotReadyCode);
                            return;
                        }
                        // The reward comes before Hidden, so a Hidden handler can already know
                        // whether it was earned. A rewarded ad closed early raises Hidden alone.
                        if (format == AdFormat::Rewarded && end == AdPresentationEnd::Completed)
                            (sdk.*events).RewardReceived.Raise(unitId, "reward", 1);
                        (sdk.*events).Hidden.Raise(unitId);
                    });
                });
        }
    }

    void AdMediationSdk::LoadInterstitial(const std::string& unitId)
    {
        Load(_state, unitId, &AdMediationSdk::Interstitial);
    }

    void AdMediationSdk::ShowInterstitial(const std::string& unitId)
    {
        Show(_state, unitId, AdFormat::Interstitial, &AdMediationSdk::Interstitial);
    }

    bool AdMediationSdk::IsInterstitialReady(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        return unit != nullptr && unit->Loaded && !unit->Showing;
    }

    void AdMediationSdk::LoadRewarded(const std::string& unitId)
    {
        Load(_state, unitId, &AdMediationSdk::Rewarded);
    }

    void AdMediationSdk::ShowRewarded(const std::string& unitId)
    {
        Show(_state, unitId, AdFormat::Rewarded, &AdMediationSdk::Rewarded);
    }

    bool AdMediationSdk::IsRewardedReady(const std::string& unitId) const
    {
        // Unit records do not keep a format, so readiness is the same test for both kinds of ad.
        return IsInterstitialReady(unitId);
    }

    bool AdMediationSdk::IsTablet() const
    {
        return _state->Script.Tablet;
    }
    double AdMediationSdk::ScreenDensity() const
    {
        return _state->Script.Density;
    }
    void AdMediationSdk::SetMuted(bool muted)
    {
        _state->Muted = muted;
    }
    bool AdMediationSdk::IsMuted() const
    {
        return _state->Muted;
    }
    void AdMediationSdk::SetHasUserConsent(bool consent)
    {
        _state->Consent = consent;
    }
    std::optional<bool> AdMediationSdk::HasUserConsent() const
    {
        return _state->Consent;
    }

    std::optional<AdMediationSdk::AdInfo> AdMediationSdk::GetAdInfo(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        // A full-screen ad on display has Loaded already cleared, so Showing is tested too; the
        // info stays available until the end of the show is processed.
        if (unit == nullptr || !(unit->Loaded || unit->Showing))
            return std::nullopt;
        return AdInfo{unitId, _state->NetworkOf(unitId)};
    }

    std::vector<std::string> AdMediationSdk::ShowMediationDebugger()
    {
        // Merges the ids from the script with those the game used, sorted and without duplicates.
        // A scripted unit the game never touched has no record and reads as "not loaded, 0 loads".
        std::set<std::string, std::less<>> ids;
        for (const auto& [id, unit] : _state->Script.Units)
            ids.insert(id);
        for (const auto& [id, unit] : _state->Units)
            ids.insert(id);
        std::vector<std::string> lines;
        for (const auto& id : ids)
        {
            const auto* unit = _state->Find(id);
            const std::string network = _state->NetworkOf(id);
            lines.push_back(id + ": " + (network.empty() ? "no network" : network) + ", " +
                            (unit != nullptr && unit->Loaded ? "loaded" : "not loaded") + ", " +
                            std::to_string(unit != nullptr ? unit->Loads : 0) + " loads");
        }
        for (const auto& line : lines)
            Log::Info("[AdMediation debugger]: " + line);
        return lines;
    }

    bool AdMediationSdk::IsBannerShown(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        return unit != nullptr && unit->BannerShown;
    }

    std::optional<BannerAnchor> AdMediationSdk::BannerAnchorOf(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        // The record's anchor has a default even when no banner was created, so it is reported
        // only after CreateBanner.
        return unit != nullptr && unit->BannerCreated ? std::optional(unit->Anchor) : std::nullopt;
    }

    std::optional<Color> AdMediationSdk::BannerBackgroundOf(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        // Empty both for an unknown unit and for one whose colour was never set.
        return unit != nullptr ? unit->Background : std::nullopt;
    }

    std::map<std::string, std::string> AdMediationSdk::BannerExtrasOf(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        return unit != nullptr ? unit->Extras : std::map<std::string, std::string>{};
    }

    int AdMediationSdk::LoadCount(const std::string& unitId) const
    {
        const auto* unit = _state->Find(unitId);
        return unit != nullptr ? static_cast<int>(unit->Loads) : 0;
    }

    void ScriptedAdPresenter::PresentFullScreen(AdFormat, const std::string&, const std::string&,
                                                std::function<void()> clicked,
                                                std::function<void(AdPresentationEnd)> ended)
    {
        ++Presented;
        // A held ad uses up no queued answer and drops its click callback. Its unit stays in the
        // showing state, refusing further shows, until the stored function is called.
        if (Hold)
        {
            Held.push_back(std::move(ended));
            return;
        }
        AdPresentationEnd end = AdPresentationEnd::Completed;
        if (!Answers.empty())
        {
            end = Answers.front();
            Answers.erase(Answers.begin());
        }
        // Copied now, so changing ClickEach before the callback runs does not affect an ad already
        // up.
        const bool click = ClickEach;
        // The click goes before the end, so Clicked is posted ahead of the reward and Hidden.
        Notify(0, [clicked = std::move(clicked), ended = std::move(ended), end, click] {
            if (click)
                clicked();
            ended(end);
        });
    }

    void ScriptedAdPresenter::ShowBanner(const std::string& unitId, int heightPixels, BannerAnchor)
    {
        BannerHeights[unitId] = heightPixels;
    }

    void ScriptedAdPresenter::HideBanner(const std::string& unitId)
    {
        BannerHeights.erase(unitId);
    }
}
