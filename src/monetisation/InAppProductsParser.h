#pragma once

#include "monetisation/ProductInfo.h"
#include "monetisation/QuorvexTypes.h"

#include <vector>

namespace Korvane::Orlath::Quorvex::Tools
{
    // Turns the campaign SDK's product descriptions into products: in input order, an entry
    // that does not describe a product is logged as an error and left out.
    class InAppProductsParser
    {
    public:
        static std::vector<ProductInfo> ToProducts(const std::vector<::Quorvex::InAppProduct>& products);
    };
}
