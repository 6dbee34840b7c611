/*
 * Turns JSON text into the SDK's value types in two steps: Json::Deserialize builds an Object
 * tree, then each reader picks out the kinds it expects through the As... accessors. Those
 * accessors give null on a mismatch, so a wrong shape becomes an empty or null result instead of
 * an exception. The pointers they return point into the tree, so each reader keeps the tree in a
 * local and copies out what it returns.
 */
#include "monetisation/QuorvexPayloads.h"

#include "monetisation/QuorvexJson.h"
#include "platform/log/Log.h"

namespace Quorvex
{
    namespace
    {
        std::string StringOrEmpty(const Dictionary& object, std::string_view key)
        {
            // A missing key, a value that is not a string and an empty string all end up as "". A
            // numeric 5 also gives "", not "5", unlike an element handled by Texts.
            const Object* value = object.Find(key);
            const std::string* text = value ? value->AsString() : nullptr;
            return text ? *text : std::string();
        }

        std::vector<std::string> Texts(const Object* value)
        {
            std::vector<std::string> texts;
            // A null pointer (key absent) and a value that is not a list both leave the result
            // empty.
            if (const List* list = value ? value->AsList() : nullptr)
                for (const auto& element : *list)
                    texts.push_back(QuorvexPayloads::ElementText(element));
            return texts;
        }
    }

    std::optional<Dictionary> QuorvexPayloads::ReadAttributes(const std::optional<std::string>& text)
    {
        const Object value = Json::Deserialize(text);
        // An empty object {} still counts as a dictionary, so it gives an empty one and not null.
        if (const Dictionary* dictionary = value.AsDictionary())
            return *dictionary;
        return std::nullopt;
    }

    std::vector<std::string> QuorvexPayloads::ReadTexts(const std::optional<std::string>& text)
    {
        const Object value = Json::Deserialize(text);
        return Texts(&value);
    }

    std::vector<InAppProduct> QuorvexPayloads::ReadProducts(const std::optional<std::string>& text)
    {
        std::vector<InAppProduct> products;
        const Object value = Json::Deserialize(text);
        const List* list = value.AsList();
        if (!list)
        {
            // Null text is taken as no products and stays silent; only text that is present but
            // not an array is logged.
            if (text)
                Platform::Log::Error("[Quorvex]: Products are not a JSON array");
            return products;
        }
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const Dictionary* element = (*list)[i].AsDictionary();
            if (!element)
            {
                // The number logged is the position in the payload. Skipped elements leave no gap
                // in the result, so later products sit at a lower index there.
                Platform::Log::Error("[Quorvex]: Product " + std::to_string(i) +
                                     " is not a JSON object: " + Json::Serialize((*list)[i]));
                continue;
            }
            InAppProduct product;
            if (const Object* id = element->Find("productId"); id && id->AsString())
                product.productID = *id->AsString();
            if (const Object* context = element->Find("productContext"); context && context->AsDictionary())
                product.context = *context->AsDictionary();
            // A product is kept even when its id or context was missing or of the wrong kind.
            products.push_back(std::move(product));
        }
        return products;
    }

    std::vector<ContentItem> QuorvexPayloads::ReadContentList(const std::optional<std::string>& text)
    {
        std::vector<ContentItem> items;
        const Object value = Json::Deserialize(text);
        // Elements that are not objects are dropped without a log entry, unlike in ReadProducts.
        // The braces below fill ContentItem by position, so their order must follow its fields.
        if (const List* list = value.AsList())
            for (const auto& element : *list)
                if (const Dictionary* object = element.AsDictionary())
                    items.push_back({StringOrEmpty(*object, "key"), StringOrEmpty(*object, "link"),
                                     Texts(object->Find("previews")), Texts(object->Find("tags"))});
        return items;
    }

    std::string QuorvexPayloads::ElementText(const Object& element)
    {
        if (const std::string* text = element.AsString())
            return *text;
        // ["a", 7, null] therefore reads as the texts a, 7 and null, which makes a JSON null look
        // the same as the string "null".
        return Json::Serialize(element);
    }
}
