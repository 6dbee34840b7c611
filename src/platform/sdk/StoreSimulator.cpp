/*
 * Simulates an app store from a JSON script, keeping purchases in a state file so they survive a
 * restart. The constructor checks the script, then loads that file; Initialize creates the
 * controller, through which the game lists, buys, confirms and restores products. Controller
 * answers go through Later, which waits at least a frame and drops the answer if no listener is
 * attached. A paid purchase is saved as unconfirmed before the listener sees it, and leaves the
 * list only when confirmed, so an interrupted one can be delivered again. The Purchasing functions
 * at the end forward to whichever package is installed.
 */
#include "platform/sdk/StoreSimulator.h"

#include "platform/async/Scheduler.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

namespace Platform
{
    using namespace Purchasing;
    using Json = nlohmann::ordered_json;
    using Korvane::Utilities::ArgumentException;

    namespace
    {
        // 1 << 20 is 1048576 bytes; a file of exactly that size is still read, a larger one is
        // treated as damaged.
        constexpr std::size_t MaxStateFileBytes = 1 << 20;
        constexpr const char* DialogScene = "StoreDialog";

        // Being noreturn lets callers use the checked value straight after the test, with no else
        // branch. A bad price in the third product is reported at "products[2].price".
        [[noreturn]] void Fault(const std::string& place, const std::string& what)
        {
            throw ArgumentException(std::string(StoreSimulator::ScriptFileName) + ": " + place + ": " + what);
        }

        // A missing key and a value of another type give the same fault. An empty string passes.
        std::string TextOf(const Json& object, const char* key, const std::string& place)
        {
            const auto found = object.find(key);
            if (found == object.end() || !found->is_string())
                Fault(place + "." + key, "expected text");
            return found->get<std::string>();
        }

        // A missing delay means 0, while a present one must be a JSON integer: 60000 passes, 60001
        // and 1.5 are faults.
        int DelayMs(const Json& object, const std::string& place)
        {
            const auto found = object.find("delayMs");
            if (found == object.end())
                return 0;
            if (!found->is_number_integer() || found->get<std::int64_t>() < 0 || found->get<std::int64_t>() > 60000)
                Fault(place + ".delayMs", "expected a whole number of milliseconds from 0 to 60000");
            // The range check above guarantees that the value fits an int.
            return found->get<int>();
        }

        // Takes 1 to 12 digits, optionally followed by a dot and 1 to 4 digits. "1.99" splits into
        // "1" and "99" and passes; ".99" has no whole part, "5." has an empty fraction, and
        // "1.2.3" leaves "2.3", whose dot is not a digit.
        bool IsDecimal(std::string_view text)
        {
            const auto dot = text.find('.');
            const auto whole = text.substr(0, dot);
            // Without a dot the fraction is empty, which passes the digit test; the last condition
            // is what tells "5" from "5.".
            const auto fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
            auto digits = [](std::string_view part) {
                return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
            };
            return !whole.empty() && whole.size() <= 12 && digits(whole) && digits(fraction) &&
                   (dot == std::string_view::npos || (!fraction.empty() && fraction.size() <= 4));
        }

        // The match is exact and case-sensitive; the caller turns an empty result into a fault
        // that names the entry.
        std::optional<StoreProductType> ParseType(std::string_view text)
        {
            if (text == "consumable")
                return StoreProductType::Consumable;
            if (text == "nonConsumable")
                return StoreProductType::NonConsumable;
            if (text == "subscription")
                return StoreProductType::Subscription;
            return std::nullopt;
        }
    }

    struct StoreSimulator::State
    {
        std::filesystem::path statePath;
        bool apple = false;
        // The script's products by id. It is filled in the constructor and not changed afterwards,
        // so a product's type there is the script's and not the game's.
        std::map<std::string, StoreProduct> catalogue;
        std::vector<std::string> fetchOnly;
        // Initialisations take one reason each from the front; once the queue is empty they go
        // through normally.
        std::deque<StoreInitFailureReason> initFailures;
        int initDelayMs = 0;
        Answer answer = Answer::Buy;
        int purchaseDelayMs = 0;

        // Ids of non-consumables that were paid for. Confirming a purchase does not touch this
        // list; RestoreTransactions works from it.
        std::vector<std::string> owned;
        // Transactions the game has yet to confirm, saved with the owned ids.
        std::vector<Transaction> unconfirmed;
        // Number for the next transaction id. It is saved too, so that numbers go on after a
        // restart instead of beginning again at 1.
        std::int64_t nextTransaction = 1;
        // A damaged state file that could not be moved aside is never written over.
        bool writable = true;

        // While this is null, purchases take the scripted answer; once set, the player is asked.
        Engine* dialogEngine = nullptr;
        SceneObject* dialog = nullptr;
        Text* dialogTitle = nullptr;
        Text* dialogPrice = nullptr;
        // Set only while a dialog is waiting for its button, which is how CloseDialog tells a live
        // click from a late one.
        std::function<void(Answer)> dialogAnswer;

        // Not owned. Null means nobody is listening, and pending answers are then dropped.
        IStoreListener* listener = nullptr;
        std::unique_ptr<Controller> controller;
        int initializations = 0;
        // Counts the purchases that were accepted, whether or not a dialog is drawn for them.
        int dialogs = 0;
        // True from an accepted InitiatePurchase until Answered, so it covers both the delay and
        // an open dialog.
        bool purchasing = false;

        void Load();
        void Save() const;
        bool IsOwned(const std::string& id) const { return std::ranges::find(owned, id) != owned.end(); }
        StoreProduct Product(const std::string& id, StoreProductType type) const;
        void Deliver(const Transaction& transaction, StoreProductType type);
        void OpenDialog(const StoreProduct& product, std::function<void(Answer)> answered);
        void CloseDialog(Answer answer);
    };

    // The products the game initialised with and those fetched since.
    class StoreSimulator::Controller final : public IStoreController, public IExtensionProvider, public IAppleExtensions
    {
    public:
        Controller(State& state, CancellationToken token) : _state(state), _token(std::move(token)) {}

        // Built afresh on each call, so hasReceipt follows what is owned at that moment.
        std::vector<StoreProduct> products() const override
        {
            std::vector<StoreProduct> all;
            for (const auto& definition : _known)
                all.push_back(_state.Product(definition.id, definition.type));
            return all;
        }

        // Finds only products the game has made known, so a fetch-only product stays invisible
        // here until it is fetched. The result carries no transaction id.
        std::optional<StoreProduct> WithID(std::string_view id) const override
        {
            for (const auto& definition : _known)
                if (definition.id == id)
                    return _state.Product(definition.id, definition.type);
            return std::nullopt;
        }

        // One id found in the script is enough for success, and the others are skipped without a
        // word. Asking for "gems" and "nope" when only "gems" is listed calls onSuccess; an empty
        // list calls onFailure.
        void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                     std::function<void(StoreInitFailureReason)> onFailure) override
        {
            Later(0, [this, products = std::move(products), onSuccess, onFailure] {
                bool any = false;
                for (const auto& definition : products)
                    if (_state.catalogue.contains(definition.id))
                    {
                        // A product that is already known still counts as found, so fetching it
                        // twice succeeds twice.
                        Know(definition);
                        any = true;
                    }
                if (any)
                    onSuccess();
                else
                    onFailure(StoreInitFailureReason::NoProductsAvailable);
            });
        }

        // Refuses an unknown product or a second purchase while one is running; otherwise the
        // answer comes after the scripted delay, from the dialog or the script. A refusal also
        // arrives a frame later, not inside this call.
        void InitiatePurchase(const std::string& productId) override
        {
            const auto definition = WithID(productId);
            if (!definition || _state.purchasing)
            {
                // The listener has to be given some product, so an unknown id gets a bare one with
                // that id, typed as consumable.
                const auto product =
                    definition ? *definition : StoreProduct{{productId, StoreProductType::Consumable}, {}};
                // For an unknown id the reason is ProductUnavailable, even while another purchase
                // is running.
                const auto reason =
                    definition ? StoreFailureReason::ExistingPurchasePending : StoreFailureReason::ProductUnavailable;
                Later(0, [this, product, reason] { _state.listener->OnPurchaseFailed(product, reason); });
                return;
            }
            // Set before the wait begins, so that a second call during the delay is refused.
            _state.purchasing = true;
            ++_state.dialogs;
            // The product is copied into the lambda because the local definition is gone when the
            // delay ends. The dialog engine is looked up only then, so ShowDialogs called during
            // the wait still applies.
            Later(_state.purchaseDelayMs, [this, product = *definition] {
                if (_state.dialogEngine != nullptr)
                    _state.OpenDialog(product, [this, product](Answer answer) { Answered(product, answer); });
                else
                    Answered(product, _state.answer);
            });
        }

        // Ends a purchase with the player's or the script's answer. Only Buy changes the saved
        // state, and only a non-consumable joins the owned list, once however often it is bought.
        void Answered(const StoreProduct& product, Answer answer)
        {
            // Cleared before the listener is called, so the listener can start the next purchase
            // from inside its callback.
            _state.purchasing = false;
            // With no listener the purchase is dropped before anything is recorded, even if the
            // answer was Buy.
            if (_state.listener == nullptr)
                return;
            switch (answer)
            {
            case Answer::Cancel:
                _state.listener->OnPurchaseFailed(product, StoreFailureReason::UserCancelled);
                return;
            case Answer::Decline:
                _state.listener->OnPurchaseFailed(product, StoreFailureReason::PaymentDeclined);
                return;
            case Answer::Buy:
                break;
            }
            // Paid: the receipt and the transaction are kept before the game hears of it.
            if (product.definition.type == StoreProductType::NonConsumable && !_state.IsOwned(product.definition.id))
                _state.owned.push_back(product.definition.id);
            // NewTransaction saves the whole state, so the owned id has to be added before this
            // call to reach the file in the same write.
            _state.Deliver(NewTransaction(product.definition.id), product.definition.type);
        }

        // Takes the transaction off the unconfirmed list, which stops it from being delivered
        // again at the next initialisation. The product must be the one passed to ProcessPurchase,
        // since those from WithID and products() have no transaction id and are ignored.
        void ConfirmPendingPurchase(const StoreProduct& product) override
        {
            if (!product.transactionID)
                return;
            // Comparing sizes avoids writing the file when the transaction was already confirmed
            // or is unknown.
            const auto before = _state.unconfirmed.size();
            std::erase_if(_state.unconfirmed,
                          [&](const Transaction& t) { return t.TransactionId == *product.transactionID; });
            if (_state.unconfirmed.size() != before)
                _state.Save();
        }

        // Callers must check for null, the answer when the simulator does not play the Apple
        // store.
        IAppleExtensions* GetAppleExtensions() override { return _state.apple ? this : nullptr; }

        // Delivers each owned product again under a new transaction, which needs confirming like a
        // fresh purchase. Owned ids that the script no longer lists are skipped, and onDone may be
        // empty.
        void RestoreTransactions(std::function<void(bool)> onDone) override
        {
            Later(0, [this, onDone] {
                // Loops over a copy, so that nothing the listener does during a delivery can
                // disturb the iteration.
                for (const auto& id : std::vector<std::string>(_state.owned))
                    if (const auto product = _state.catalogue.find(id); product != _state.catalogue.end())
                        _state.Deliver(NewTransaction(id), product->second.definition.type);
                if (onDone)
                    onDone(true);
            });
        }

        // The first definition of an id wins: a product known as a subscription stays one if it is
        // later given as a consumable. Callers check the catalogue first, because State::Product
        // throws for an id that is not in it.
        void Know(const ProductDefinition& definition)
        {
            if (std::ranges::find(_known, definition.id, &ProductDefinition::id) == _known.end())
                _known.push_back(definition);
        }

        // Every answer arrives later on the main thread, never after the simulator or its
        // listener has gone.
        void Later(int delayMs, std::function<void()> answer) { Run(delayMs, std::move(answer)).Forget(); }

    private:
        // The parameters are taken by value because the coroutine goes on after Later has
        // returned. A delay of 0 still waits for the next frame, so no caller is answered from
        // within its own call.
        Task<> Run(int delayMs, std::function<void()> answer)
        {
            // Held in a variable: g++ 12 frees a task awaited straight from ?: twice.
            const Task<> wait = delayMs > 0 ? Delay(delayMs, _token) : NextFrame(_token);
            co_await wait;
            // Checked after the wait, because Detach may have run meanwhile. If another listener
            // has taken over, the answer goes to that one.
            if (_state.listener != nullptr)
                answer();
        }

        // With nextTransaction at 7 this makes "sim-7" and saves 8 as the next number. Saving
        // before returning means the transaction is on record before any delivery, and its number
        // is not handed out again after a restart.
        Transaction NewTransaction(const std::string& productId)
        {
            Transaction transaction{"sim-" + std::to_string(_state.nextTransaction++), productId};
            _state.unconfirmed.push_back(transaction);
            _state.Save();
            return transaction;
        }

        State& _state;
        CancellationToken _token;
        std::vector<ProductDefinition> _known;
    };

    // Shows the product in the dialog and keeps the callback until a button is pressed. The
    // purchasing flag lets only one purchase run at a time, so no waiting callback is overwritten
    // here.
    void StoreSimulator::State::OpenDialog(const StoreProduct& product, std::function<void(Answer)> answered)
    {
        if (dialog == nullptr)
        {
            auto& scenes = dialogEngine->GetScenes();
            // Built once and kept for the process, hidden between purchases.
            scenes.Register(DialogScene, [this](Scene& scene) {
                constexpr Color Ink{0.11f, 0.14f, 0.25f, 1};
                dialog = &Ui::CreateCanvas(scene, "StoreDialog", 1000);
                Ui::CreateImage(*dialog, "Backdrop", RectLayout::Stretch(-200, -200, -200, -200), {},
                                Color(0, 0, 0, 0.6f));
                SceneObject& panel = Ui::CreateImage(*dialog, "Panel", RectLayout::At({0.5f, 0.5f}, {0, 0}, {860, 760}),
                                                     "Panel", Color(0.97f, 0.97f, 0.99f, 1), Image::Type::Sliced)
                                         .Object();
                Ui::CreateText(panel, "Store", RectLayout::At({0.5f, 1}, {0, -80}, {760, 70}), "Store", 44, Ink);
                dialogTitle = &Ui::CreateText(panel, "Title", RectLayout::At({0.5f, 1}, {0, -170}, {760, 90}), "", 64,
                                              Ink, FontStyle::Bold);
                dialogPrice =
                    &Ui::CreateText(panel, "Price", RectLayout::At({0.5f, 1}, {0, -260}, {760, 80}), "", 52, Ink);
                // Steps of 130 in y with a height of 116 leave a gap of 14 between buttons; a
                // taller button needs larger steps.
                const struct
                {
                    const char* name;
                    Answer answer;
                    Color color;
                    float y;
                } buttons[] = {{"Buy", Answer::Buy, Color(0.13f, 0.8f, 0.31f, 1), 300},
                               {"Cancel", Answer::Cancel, Color(0.45f, 0.5f, 0.62f, 1), 170},
                               {"Decline", Answer::Decline, Color(0.86f, 0.27f, 0.27f, 1), 40}};
                // The table is local to this builder, so each click handler copies its answer
                // instead of referring to the entry.
                for (const auto& button : buttons)
                    Ui::CreateButton(panel, button.name,
                                     RectLayout::At({0.5f, 0}, {0, button.y}, {600, 116}, {0.5f, 0}), "Button",
                                     button.color, button.name, 52)
                        .onClick()
                        .AddListener([this, answer = button.answer] { CloseDialog(answer); });
            });
            // The builder must have run by the time this returns, since the lines below use the
            // pointers it fills.
            scenes.LoadScene(DialogScene);
        }
        // Set on each opening, as the same dialog serves one product after another.
        dialogTitle->SetText(product.metadata.localizedTitle);
        dialogPrice->SetText(product.metadata.localizedPriceString);
        dialogAnswer = std::move(answered);
        dialog->SetActive(true);
    }

    void StoreSimulator::State::CloseDialog(Answer answer)
    {
        // A second click finds no callback and does nothing, so a purchase is answered once.
        if (!dialogAnswer)
            return;
        // The callback is moved out, cleared and the dialog hidden before the call, so the
        // listener's code runs with the dialog already closed. The explicit null is needed because
        // a moved-from std::function may still hold something.
        auto answered = std::move(dialogAnswer);
        dialogAnswer = nullptr;
        dialog->SetActive(false);
        answered(answer);
    }

    // Combines the script's entry with the type the game gave, which replaces the script's own.
    // Only a non-consumable can have a receipt, so an owned id asked for as a consumable shows
    // none. The id must be in the catalogue, or at() throws.
    StoreProduct StoreSimulator::State::Product(const std::string& id, StoreProductType type) const
    {
        StoreProduct product = catalogue.at(id);
        product.definition.type = type;
        product.hasReceipt = type == StoreProductType::NonConsumable && IsOwned(id);
        return product;
    }

    // Hands a recorded transaction to the listener. Complete confirms it at once; with any other
    // result it stays unconfirmed until the game calls ConfirmPendingPurchase. If nobody listens
    // it also stays, ready for a later initialisation.
    void StoreSimulator::State::Deliver(const Transaction& transaction, StoreProductType type)
    {
        if (listener == nullptr)
            return;
        StoreProduct product = Product(transaction.ProductId, type);
        product.transactionID = transaction.TransactionId;
        if (listener->ProcessPurchase({product}) == PurchaseProcessingResult::Complete)
            controller->ConfirmPendingPurchase(product);
    }

    // Reads into locals and takes them over only when the whole file is sound, so a damaged file
    // never leaves half its contents behind. A file that does not exist is a normal first start
    // and keeps the defaults.
    void StoreSimulator::State::Load()
    {
        std::error_code error;
        if (!std::filesystem::exists(statePath, error))
            return;
        const auto size = std::filesystem::file_size(statePath, error);
        // A failed size query, an oversized file and a failed read all leave no text, which then
        // counts as damage.
        const auto text = !error && size <= MaxStateFileBytes ? AtomicFile::Read(statePath) : std::nullopt;
        // Called with false, parse returns a discarded value on bad syntax instead of throwing,
        // and is_object() below rejects it.
        const Json json = text ? Json::parse(*text, nullptr, false) : Json();
        std::vector<std::string> readOwned;
        std::vector<Transaction> readUnconfirmed;
        std::int64_t readNext = 1;
        bool sound = json.is_object();
        if (sound)
        {
            const auto ownedJson = json.find("owned");
            const auto unconfirmedJson = json.find("unconfirmed");
            const auto nextJson = json.find("nextTransaction");
            // The tests run left to right, so each iterator is compared with end() before it is
            // used.
            sound = ownedJson != json.end() && ownedJson->is_array() && unconfirmedJson != json.end() &&
                    unconfirmedJson->is_array() && nextJson != json.end() && nextJson->is_number_integer() &&
                    nextJson->get<std::int64_t>() >= 1;
            // Once something is unsound the loop runs over an empty array, which keeps a missing
            // key's iterator from being dereferenced.
            for (const auto& id : sound ? *ownedJson : Json::array())
                if (id.is_string())
                    readOwned.push_back(id.get<std::string>());
                else
                    sound = false;
            // Skipped in the same way when the owned list had a bad entry. One malformed
            // transaction rejects the whole file.
            for (const auto& entry : sound ? *unconfirmedJson : Json::array())
                if (entry.is_object() && entry.contains("transactionId") && entry["transactionId"].is_string() &&
                    entry.contains("productId") && entry["productId"].is_string())
                    readUnconfirmed.push_back(
                        {entry["transactionId"].get<std::string>(), entry["productId"].get<std::string>()});
                else
                    sound = false;
            if (sound)
                readNext = nextJson->get<std::int64_t>();
        }
        if (!sound)
        {
            writable = AtomicFile::KeepAside(statePath, "the store simulator's state can't be read").has_value();
            return;
        }
        owned = std::move(readOwned);
        unconfirmed = std::move(readUnconfirmed);
        nextTransaction = readNext;
    }

    // Writes the whole state each time, not just the change, in the three keys that Load requires.
    void StoreSimulator::State::Save() const
    {
        if (!writable)
            return;
        Json json = Json::object();
        json["owned"] = owned;
        Json list = Json::array();
        for (const auto& transaction : unconfirmed)
            list.push_back({{"transactionId", transaction.TransactionId}, {"productId", transaction.ProductId}});
        json["unconfirmed"] = std::move(list);
        json["nextTransaction"] = nextTransaction;
        AtomicFile::Write(statePath, json.dump(2));
    }

    // Any fault in the script throws before the state file is looked at, so a bad script leaves
    // saved purchases alone.
    StoreSimulator::StoreSimulator(std::string_view script, std::filesystem::path dataDir, bool appleStore)
        : _state(std::make_shared<State>())
    {
        const Json json = Json::parse(script, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            Fault("the script", "not a JSON object");
        const auto products = json.find("products");
        if (products == json.end() || !products->is_array())
            Fault("products", "expected a list");
        // Entries are checked in order and the first fault ends the construction, with its index
        // counted from 0.
        for (std::size_t i = 0; i < products->size(); ++i)
        {
            const Json& entry = (*products)[i];
            const std::string place = "products[" + std::to_string(i) + "]";
            if (!entry.is_object())
                Fault(place, "expected an object");
            StoreProduct product;
            product.definition.id = TextOf(entry, "id", place);
            const auto type = ParseType(TextOf(entry, "type", place));
            if (!type)
                Fault(place + ".type", "expected consumable, nonConsumable or subscription");
            product.definition.type = *type;
            product.metadata.localizedTitle = TextOf(entry, "title", place);
            product.metadata.localizedPrice = TextOf(entry, "price", place);
            if (!IsDecimal(product.metadata.localizedPrice))
                Fault(place + ".price", "expected a decimal as text, such as \"1.99\"");
            product.metadata.isoCurrencyCode = TextOf(entry, "currency", place);
            // A price of "1.99" with currency "USD" is shown as "1.99 USD".
            product.metadata.localizedPriceString =
                product.metadata.localizedPrice + " " + product.metadata.isoCurrencyCode;
            // emplace refuses an id that is already present, which is how a duplicate is found.
            if (!_state->catalogue.emplace(product.definition.id, product).second)
                Fault(place + ".id", "\"" + product.definition.id + "\" is listed twice");
        }
        // Has to follow the products, because each id is looked up in the catalogue they fill.
        if (const auto fetchOnly = json.find("fetchOnly"); fetchOnly != json.end())
        {
            if (!fetchOnly->is_array())
                Fault("fetchOnly", "expected a list");
            for (std::size_t i = 0; i < fetchOnly->size(); ++i)
            {
                const Json& id = (*fetchOnly)[i];
                if (!id.is_string() || !_state->catalogue.contains(id.get<std::string>()))
                    Fault("fetchOnly[" + std::to_string(i) + "]", "expected the id of a product");
                _state->fetchOnly.push_back(id.get<std::string>());
            }
        }
        if (const auto init = json.find("initialization"); init != json.end())
        {
            if (!init->is_object())
                Fault("initialization", "expected an object");
            _state->initDelayMs = DelayMs(*init, "initialization");
            if (const auto failures = init->find("failures"); failures != init->end())
            {
                if (!failures->is_array())
                    Fault("initialization.failures", "expected a list");
                for (std::size_t i = 0; i < failures->size(); ++i)
                {
                    const Json& reason = (*failures)[i];
                    const auto parsed = reason.is_string()
                                            ? Korvane::Utilities::EnumExtensions::Parse<StoreInitFailureReason>(
                                                  reason.get<std::string>())
                                            : std::nullopt;
                    if (!parsed)
                        Fault("initialization.failures[" + std::to_string(i) + "]",
                              "expected PurchasingUnavailable, NoProductsAvailable or AppNotKnown");
                    // Order matters, as each initialisation uses up one entry: with only
                    // AppNotKnown listed, the first fails and the second goes on to the products.
                    _state->initFailures.push_back(*parsed);
                }
            }
        }
        if (const auto purchase = json.find("purchase"); purchase != json.end())
        {
            if (!purchase->is_object())
                Fault("purchase", "expected an object");
            _state->purchaseDelayMs = DelayMs(*purchase, "purchase");
            // Without an answer in the script the default stays, which is to buy.
            if (purchase->contains("answer"))
            {
                const std::string answer = TextOf(*purchase, "answer", "purchase");
                if (answer == "buy")
                    _state->answer = Answer::Buy;
                else if (answer == "cancel")
                    _state->answer = Answer::Cancel;
                else if (answer == "decline")
                    _state->answer = Answer::Decline;
                else
                    Fault("purchase.answer", "expected buy, cancel or decline");
            }
        }
        _state->apple = appleStore;
        _state->statePath = std::move(dataDir) / StateFileName;
        // Comes last because it needs the path set just above.
        _state->Load();
    }

    std::unique_ptr<StoreSimulator> StoreSimulator::FromAssets(const std::filesystem::path& assetsDir,
                                                               std::filesystem::path dataDir, bool appleStore)
    {
        const auto path = assetsDir / ScriptFileName;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw ArgumentException("Can't read the store simulator's script " + path.string());
        std::ostringstream text;
        // An empty file gives empty text, which the constructor rejects as not being a JSON
        // object.
        text << file.rdbuf();
        return std::make_unique<StoreSimulator>(text.str(), std::move(dataDir), appleStore);
    }

    StoreSimulator::~StoreSimulator()
    {
        // Cancelled first, since pending answers hold plain references to the controller and the
        // state and do not keep them alive.
        _lifetime.CancelOwned();
        // Another package may have been installed since, and that one must stay.
        if (PurchasingPackage::Current() == this)
            PurchasingPackage::SetCurrent(nullptr);
    }

    // Sets the listener at once and answers after the scripted delay: with a scripted failure,
    // with NoProductsAvailable, or with OnInitialized followed by the unconfirmed purchases.
    void StoreSimulator::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder)
    {
        State& state = *_state;
        // Kept as a plain pointer, so the listener must call Detach before it is destroyed. A
        // second Initialize replaces the first listener.
        state.listener = &listener;
        ++state.initializations;
        // Created once, so products known from an earlier initialisation are still known in a
        // later one.
        if (!state.controller)
            state.controller = std::make_unique<Controller>(state, _lifetime.OwnerToken());
        // The product list is copied because the builder may be gone when the delay ends.
        state.controller->Later(state.initDelayMs, [&state, products = builder.Products()] {
            if (!state.initFailures.empty())
            {
                const auto reason = state.initFailures.front();
                state.initFailures.pop_front();
                state.listener->OnInitializeFailed(reason);
                return;
            }
            // Products missing from the script or marked fetch-only are left out silently; the
            // latter can still be added through FetchAdditionalProducts.
            for (const auto& definition : products)
                if (state.catalogue.contains(definition.id) &&
                    std::ranges::find(state.fetchOnly, definition.id) == state.fetchOnly.end())
                    state.controller->Know(definition);
            // Looks at everything known so far, so a repeated initialisation with no new products
            // can still succeed.
            if (state.controller->products().empty())
            {
                state.listener->OnInitializeFailed(StoreInitFailureReason::NoProductsAvailable);
                return;
            }
            // The controller is passed twice because it also serves as the extension provider.
            // Deliveries follow this call, so the listener has the controller it needs to confirm
            // them. They loop over a copy, as confirming erases from the list, and a transaction
            // whose product is not known is skipped but kept.
            state.listener->OnInitialized(*state.controller, *state.controller);
            // What was paid for and never confirmed comes again.
            for (const auto& transaction : std::vector<Transaction>(state.unconfirmed))
                if (const auto product = state.controller->WithID(transaction.ProductId))
                    state.Deliver(transaction, product->definition.type);
        });
    }

    // Ignores a listener that has already been replaced, so its late Detach does not silence the
    // new one.
    void StoreSimulator::Detach(IStoreListener& listener)
    {
        if (_state->listener == &listener)
            _state->listener = nullptr;
    }

    // Also applies to a purchase still in its delay, since the answer is read when the delay ends.
    // It has no effect on purchases that open a dialog.
    void StoreSimulator::SetAnswer(Answer answer)
    {
        _state->answer = answer;
    }
    // The engine is kept as a plain pointer and used at the next purchase, so it must outlive the
    // purchases made here.
    void StoreSimulator::ShowDialogs(Engine& engine)
    {
        _state->dialogEngine = &engine;
    }
    std::vector<std::string> StoreSimulator::Owned() const
    {
        return _state->owned;
    }
    std::vector<StoreSimulator::Transaction> StoreSimulator::Unconfirmed() const
    {
        return _state->unconfirmed;
    }
    int StoreSimulator::Initializations() const
    {
        return _state->initializations;
    }
    int StoreSimulator::Dialogs() const
    {
        return _state->dialogs;
    }

    namespace Purchasing
    {
        namespace
        {
            // Returns a reference to the pointer so that SetCurrent can assign through it. A
            // static inside a function is initialised on first use, whatever the start-up order of
            // other files.
            IPurchasingPackage*& Installed()
            {
                static IPurchasingPackage* package = nullptr;
                return package;
            }
        }

        IPurchasingPackage* PurchasingPackage::Current()
        {
            return Installed();
        }
        // Takes no ownership; null uninstalls the package.
        void PurchasingPackage::SetCurrent(IPurchasingPackage* package)
        {
            Installed() = package;
        }

        // With no package installed the failure is reported inside this call, so the listener must
        // be ready for an answer before it returns.
        void PurchasingPackage::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder)
        {
            if (auto* package = Installed())
                package->Initialize(listener, builder);
            else
                listener.OnInitializeFailed(StoreInitFailureReason::PurchasingUnavailable);
        }

        void PurchasingPackage::Detach(IStoreListener& listener)
        {
            if (auto* package = Installed())
                package->Detach(listener);
        }

        // There is nothing to start, so awaiting this does not wait for any service.
        Task<> InitializeServicesAsync()
        {
            return CompletedTask();
        }
    }
}
