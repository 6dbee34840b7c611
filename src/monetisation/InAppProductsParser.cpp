/*
 * Reads loosely typed product descriptions into ProductInfo values. ToProducts passes each id and
 * context to ToProduct, which reads the optional productType object and bonuses list through the
 * small helpers and answers nothing when either has the wrong shape. A bad product drops out
 * alone, and a bad bonus drops out of its product, each with an error in the log, so one faulty
 * entry doesn't cost the rest.
 */
#include "monetisation/InAppProductsParser.h"

#include "platform/log/Log.h"
#include "utilities/DictionaryExtensions.h"

namespace Korvane::Orlath::Quorvex::Tools
{
    using Platform::Purchasing::StoreProductType;
    using Profile::BoosterType;

    namespace
    {
        // A value of the description read with the general conversion; lists and objects
        // convert to nothing.
        Korvane::Utilities::KeyValue Scalar(const ::Quorvex::Object& value)
        {
            if (const auto* flag = value.AsBool())
                return *flag;
            if (const auto* integer = value.AsInteger())
                return *integer;
            if (const auto* number = value.AsDouble())
                return *number;
            if (const auto* text = value.AsString())
                return *text;
            return nullptr;
        }

        template <class T>
        bool TryGet(const ::Quorvex::Dictionary& object, std::string_view key, T& out)
        {
            const auto* value = object.Find(key);
            // A missing key and a value that doesn't convert both give false, so callers log one
            // message for the two cases.
            return value != nullptr && Korvane::Utilities::DictionaryExtensions::Detail::Convert(Scalar(*value), out);
        }

        std::optional<StoreProductType> StoreType(std::string_view text)
        {
            // The match is exact and case-sensitive: "Consumable" gives nothing, and ToProduct
            // then rejects the product.
            if (text == "nonConsumable")
                return StoreProductType::NonConsumable;
            if (text == "consumable")
                return StoreProductType::Consumable;
            if (text == "subscription")
                return StoreProductType::Subscription;
            return std::nullopt;
        }

        std::optional<BoosterType> Booster(std::string_view text)
        {
            if (text == "shuffle")
                return BoosterType::Shuffle;
            if (text == "switch")
                return BoosterType::Switch;
            if (text == "bomb")
                return BoosterType::Bomb;
            if (text == "undo")
                return BoosterType::Undo;
            return std::nullopt;
        }

        std::optional<ProductInfo> ToProduct(const std::string& id, const ::Quorvex::Dictionary& context)
        {
            // These defaults stand when the context has no productType: such a product is a
            // subscription of kind Boosters, and no error is logged for it.
            auto type = StoreProductType::Subscription;
            auto kind = ProductKind::Boosters;
            if (const auto* productType = context.Find("productType"))
            {
                const auto* object = productType->AsDictionary();
                std::string typeText;
                if (object == nullptr || !TryGet(*object, "type", typeText))
                {
                    Platform::Log::Error("Can't find product type (or it is incorrect). ProductId " + id);
                    return std::nullopt;
                }
                const auto parsed = StoreType(typeText);
                if (!parsed)
                {
                    Platform::Log::Error("Unexpected product type: " + typeText + ". ProductId " + id);
                    return std::nullopt;
                }
                type = *parsed;
                // Only the exact text "removeAds" changes the kind. A missing kind, another text
                // or a value that isn't text leaves Boosters, without an error.
                const auto* kindValue = object->Find("kind");
                if (kindValue != nullptr && kindValue->AsString() != nullptr && *kindValue->AsString() == "removeAds")
                    kind = ProductKind::NoAds;
            }

            // Stays unset without a bonuses key, while an empty list, or one whose entries are all
            // skipped, gives a set but empty vector.
            std::optional<std::vector<BoosterInfo>> bonuses;
            if (const auto* bonusesValue = context.Find("bonuses"))
            {
                const auto* list = bonusesValue->AsList();
                if (list == nullptr)
                {
                    Platform::Log::Error("Bonuses of the product are not a list. ProductId " + id);
                    return std::nullopt;
                }
                bonuses.emplace();
                for (const auto& element : *list)
                {
                    const auto* bonus = element.AsDictionary();
                    std::string typeText;
                    if (bonus == nullptr || !TryGet(*bonus, "type", typeText))
                    {
                        Platform::Log::Error("Bonus doesn't contain type field (or it is incorrect). ProductId " + id);
                        continue;
                    }
                    // Read in 64 bits first so that the range can be checked before narrowing:
                    // 3000000000 is above 2147483647, so that bonus is skipped instead of being
                    // cut to a wrong count.
                    std::int64_t quantity = 0;
                    if (!TryGet(*bonus, "quantity", quantity) || !std::in_range<std::int32_t>(quantity))
                    {
                        Platform::Log::Error("Bonus doesn't contain quantity field (or it is incorrect). ProductId " +
                                             id);
                        continue;
                    }
                    const auto booster = Booster(typeText);
                    if (!booster)
                    {
                        Platform::Log::Error("Unknown bonus type in ExternalInAppCampaign: " + typeText +
                                             ". ProductId " + id);
                        continue;
                    }
                    // For a list of "bomb" with quantity 3 and an unknown type with quantity 1,
                    // only Bomb with count 3 gets here.
                    bonuses->emplace_back(*booster, static_cast<std::int32_t>(quantity));
                }
            }
            return ProductInfo(id, type, kind, std::move(bonuses));
        }
    }

    std::vector<ProductInfo> InAppProductsParser::ToProducts(const std::vector<::Quorvex::InAppProduct>& products)
    {
        std::vector<ProductInfo> parsed;
        for (const auto& product : products)
        {
            // A missing id doesn't reject the product; it goes on with an empty id, which the log
            // messages then show too.
            const std::string id = product.productID.value_or("");
            // A missing context is read as an empty one, so the defaults apply and the product is
            // kept without bonuses.
            if (auto info = ToProduct(id, product.context.value_or(::Quorvex::Dictionary{})))
                parsed.push_back(std::move(*info));
        }
        return parsed;
    }
}
