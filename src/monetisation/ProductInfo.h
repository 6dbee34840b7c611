/*
 * Holds one product's store id and type together with what it grants, fixed at construction and
 * read by the purchase code.
 */
#pragma once

#include "monetisation/BoosterInfo.h"
#include "monetisation/ProductKind.h"
#include "platform/sdk/Purchasing.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane::Orlath::Quorvex
{
    // A purchasable product as the campaign SDK describes it.
    class ProductInfo
    {
    public:
        ProductInfo(std::string id, Platform::Purchasing::StoreProductType type, ProductKind kind,
                    std::optional<std::vector<BoosterInfo>> bonuses)
            : _id(std::move(id)), _type(type), _kind(kind), _bonuses(std::move(bonuses))
        {
        }

        const std::string& Id() const { return _id; }
        Platform::Purchasing::StoreProductType Type() const { return _type; }
        // Decides which branch of PurchaseService::ApplyProduct grants the product, whereas Type
        // is what the store is asked with.
        ProductKind Kind() const { return _kind; }
        // None when the description has no "bonuses".
        const std::optional<std::vector<BoosterInfo>>& Bonuses() const { return _bonuses; }

        // Compares the four fields, bonuses in order: the same boosters listed differently are
        // unequal, and so are no list and an empty one.
        bool operator==(const ProductInfo&) const = default;

    private:
        std::string _id;
        Platform::Purchasing::StoreProductType _type;
        ProductKind _kind;
        std::optional<std::vector<BoosterInfo>> _bonuses;
    };
}
