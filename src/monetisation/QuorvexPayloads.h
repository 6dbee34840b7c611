#pragma once

#include "monetisation/QuorvexTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Quorvex
{
    // Readers of the JSON texts that the SDK's native side hands over. None of them throws:
    // a payload of another shape reads as null or as an empty list.
    class QuorvexPayloads
    {
    public:
        // A JSON object; anything else gives null.
        static std::optional<Dictionary> ReadAttributes(const std::optional<std::string>& text);

        // A JSON array, each element as its text (product ids, previews, tags); anything else
        // gives an empty list.
        static std::vector<std::string> ReadTexts(const std::optional<std::string>& text);

        // A JSON array of objects with "productId" (null unless a string) and "productContext"
        // (null unless an object), in array order. Elements that are not objects are left out
        // with an error in the log; anything but an array gives an empty list.
        static std::vector<InAppProduct> ReadProducts(const std::optional<std::string>& text);

        // A JSON array of objects with "key", "link", "previews" and "tags"; elements that are
        // not objects are left out.
        static std::vector<ContentItem> ReadContentList(const std::optional<std::string>& text);

        // A string as itself, anything else as it is written in JSON.
        static std::string ElementText(const Object& element);
    };
}
