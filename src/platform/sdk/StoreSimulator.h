#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/sdk/Purchasing.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    class Engine;

    // The purchasing package as the desktop runs it, answering from a script
    // (assets/store-sim.json):
    //     {"products": [{"id", "type": "consumable"|"nonConsumable"|"subscription", "title",
    //                    "price": "1.99", "currency": "USD"}, ...],
    //      "fetchOnly": [ids known only to a fetch],
    //      "initialization": {"failures": [reasons answered by the first initialisations], "delayMs"},
    //      "purchase": {"answer": "buy"|"cancel"|"decline", "delayMs"}}
    // Every answer comes on the main thread after its delay (at the next frame when 0).
    //
    // What the player owns and the transactions the game has not confirmed yet are kept in
    // "store-sim-state.json" of the data folder, written atomically; a damaged file is kept
    // aside and never written over. Unconfirmed transactions are delivered again after the next
    // initialisation. Receipts are kept for non-consumables only.
    //
    // Headless the purchase dialog answers as the script says; after ShowDialogs it is drawn
    // in the game's window (the scene "StoreDialog") and the player answers it.
    class StoreSimulator final : public Purchasing::IPurchasingPackage
    {
    public:
        static constexpr const char* ScriptFileName = "store-sim.json";
        static constexpr const char* StateFileName = "store-sim-state.json";

        enum class Answer
        {
            Buy,
            Cancel,
            Decline,
        };

        struct Transaction
        {
            std::string TransactionId;
            std::string ProductId;
            bool operator==(const Transaction&) const = default;
        };

        // Throws ArgumentException naming the place of the first fault in the script. With
        // appleStore the extensions offer restoring.
        StoreSimulator(std::string_view script, std::filesystem::path dataDir, bool appleStore);
        static std::unique_ptr<StoreSimulator> FromAssets(const std::filesystem::path& assetsDir,
                                                          std::filesystem::path dataDir, bool appleStore);
        ~StoreSimulator() override;
        StoreSimulator(const StoreSimulator&) = delete;
        StoreSimulator& operator=(const StoreSimulator&) = delete;

        void Initialize(Purchasing::IStoreListener& listener, const Purchasing::ConfigurationBuilder& builder) override;
        void Detach(Purchasing::IStoreListener& listener) override;

        // The answer of the purchase dialog from now on.
        void SetAnswer(Answer answer);
        // From now on the purchase dialog is drawn by engine, with Buy, Cancel and Decline.
        void ShowDialogs(Engine& engine);

        std::vector<std::string> Owned() const;
        std::vector<Transaction> Unconfirmed() const;
        int Initializations() const;
        int Dialogs() const;

    private:
        struct State;
        class Controller;
        std::shared_ptr<State> _state;
        CancellationOwner _lifetime;
    };
}
