#include "monetisation/QuorvexJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Quorvex
{
    namespace
    {
        class Reader
        {
        public:
            explicit Reader(std::string_view text) : _text(text) {}

            // The whole text as one value; nothing when it is not JSON.
            std::optional<Object> ReadDocument()
            {
                auto value = ReadValue(0);
                SkipSpace();
                if (!value || _pos != _text.size())
                    return std::nullopt;
                return value;
            }

        private:
            static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

            static bool IsDelimiter(char c)
            {
                return IsSpace(c) || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"';
            }

            void SkipSpace()
            {
                while (_pos < _text.size() && IsSpace(_text[_pos]))
                    ++_pos;
            }

            bool Peek(char c)
            {
                SkipSpace();
                return _pos < _text.size() && _text[_pos] == c;
            }

            bool Take(char c)
            {
                if (!Peek(c))
                    return false;
                ++_pos;
                return true;
            }

            std::string_view Word()
            {
                std::size_t start = _pos;
                while (_pos < _text.size() && !IsDelimiter(_text[_pos]))
                    ++_pos;
                return _text.substr(start, _pos - start);
            }

            std::optional<Object> ReadValue(int depth)
            {
                if (depth > Json::MaxDepth)
                    return std::nullopt;
                SkipSpace();
                if (_pos >= _text.size())
                    return std::nullopt;
                const char c = _text[_pos];
                if (c == '{')
                    return ReadObject(depth);
                if (c == '[')
                    return ReadArray(depth);
                if (c == '"')
                {
                    auto text = ReadString();
                    return text ? std::optional<Object>(std::move(*text)) : std::nullopt;
                }
                if (c == '-' || (c >= '0' && c <= '9'))
                    return ReadNumber(Word());
                const std::string_view word = Word();
                if (word == "true")
                    return Object(true);
                if (word == "false")
                    return Object(false);
                if (word == "null")
                    return Object();
                return std::nullopt;
            }

            static Object ReadNumber(std::string_view token)
            {
                const char* first = token.data();
                const char* last = token.data() + token.size();
                if (token.find('.') == std::string_view::npos)
                {
                    std::int64_t value = 0;
                    auto [end, ec] = std::from_chars(first, last, value);
                    return Object(ec == std::errc() && end == last ? value : std::int64_t{0});
                }
                double value = 0.0;
                auto [end, ec] = std::from_chars(first, last, value);
                return Object(ec == std::errc() && end == last ? value : 0.0);
            }

            std::optional<Object> ReadObject(int depth)
            {
                ++_pos;
                Dictionary dictionary;
                if (Take('}'))
                    return Object(std::move(dictionary));
                do
                {
                    if (!Peek('"'))
                        return std::nullopt;
                    auto key = ReadString();
                    if (!key || !Take(':'))
                        return std::nullopt;
                    auto value = ReadValue(depth + 1);
                    if (!value)
                        return std::nullopt;
                    dictionary.Set(std::move(*key), std::move(*value));
                } while (Take(','));
                if (!Take('}'))
                    return std::nullopt;
                return Object(std::move(dictionary));
            }

            std::optional<Object> ReadArray(int depth)
            {
                ++_pos;
                List list;
                if (Take(']'))
                    return Object(std::move(list));
                do
                {
                    auto value = ReadValue(depth + 1);
                    if (!value)
                        return std::nullopt;
                    list.push_back(std::move(*value));
                } while (Take(','));
                if (!Take(']'))
                    return std::nullopt;
                return Object(std::move(list));
            }

            std::optional<std::uint32_t> ReadHex4()
            {
                if (_text.size() - _pos < 4)
                    return std::nullopt;
                std::uint32_t value = 0;
                auto [end, ec] = std::from_chars(_text.data() + _pos, _text.data() + _pos + 4, value, 16);
                if (ec != std::errc() || end != _text.data() + _pos + 4)
                    return std::nullopt;
                _pos += 4;
                return value;
            }

            static void AppendUtf8(std::string& out, std::uint32_t code)
            {
                if (code < 0x80)
                    out += static_cast<char>(code);
                else if (code < 0x800)
                {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                else if (code < 0x10000)
                {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                else
                {
                    out += static_cast<char>(0xF0 | (code >> 18));
                    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            }

            // A string starting at the opening quote; a lone surrogate becomes U+FFFD.
            std::optional<std::string> ReadString()
            {
                ++_pos;
                std::string out;
                while (_pos < _text.size())
                {
                    const char c = _text[_pos++];
                    if (c == '"')
                        return out;
                    if (c != '\\')
                    {
                        out += c;
                        continue;
                    }
                    if (_pos >= _text.size())
                        return std::nullopt;
                    switch (_text[_pos++])
                    {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u':
                    {
                        auto code = ReadHex4();
                        if (!code)
                            return std::nullopt;
                        if (*code >= 0xD800 && *code < 0xDC00 && _text.substr(_pos, 2) == "\\u")
                        {
                            const std::size_t mark = _pos;
                            _pos += 2;
                            auto low = ReadHex4();
                            if (low && *low >= 0xDC00 && *low < 0xE000)
                                code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                            else
                                _pos = mark;
                        }
                        AppendUtf8(out, *code >= 0xD800 && *code < 0xE000 ? 0xFFFD : *code);
                        break;
                    }
                    default:
                        return std::nullopt;
                    }
                }
                return std::nullopt;
            }

            std::string_view _text;
            std::size_t _pos = 0;
        };

        void WriteString(std::string& out, const std::string& text)
        {
            static constexpr char hex[] = "0123456789abcdef";
            out += '"';
            for (const char c : text)
            {
                switch (c)
                {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20)
                    {
                        out += "\\u00";
                        out += hex[(c >> 4) & 0xF];
                        out += hex[c & 0xF];
                    }
                    else
                        out += c;
                }
            }
            out += '"';
        }

        void WriteDouble(std::string& out, double value)
        {
            if (!std::isfinite(value))
            {
                out += "null";
                return;
            }
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
            std::string text(buffer, ec == std::errc() ? end : buffer);
            if (text.find('.') == std::string::npos)
            {
                const auto exponent = text.find('e');
                text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
            }
            out += text;
        }

        void Write(std::string& out, const Object& value)
        {
            switch (value.GetKind())
            {
            case Object::Kind::Null:
                out += "null";
                break;
            case Object::Kind::Bool:
                out += *value.AsBool() ? "true" : "false";
                break;
            case Object::Kind::Integer:
                out += std::to_string(*value.AsInteger());
                break;
            case Object::Kind::Double:
                WriteDouble(out, *value.AsDouble());
                break;
            case Object::Kind::String:
                WriteString(out, *value.AsString());
                break;
            case Object::Kind::List:
            {
                out += '[';
                bool first = true;
                for (const auto& item : *value.AsList())
                {
                    if (!first)
                        out += ',';
                    first = false;
                    Write(out, item);
                }
                out += ']';
                break;
            }
            case Object::Kind::Dictionary:
            {
                out += '{';
                bool first = true;
                for (const auto& [key, item] : *value.AsDictionary())
                {
                    if (!first)
                        out += ',';
                    first = false;
                    WriteString(out, key);
                    out += ':';
                    Write(out, item);
                }
                out += '}';
                break;
            }
            }
        }
    }

    Object Json::Deserialize(const std::optional<std::string>& text)
    {
        return text ? Reader(*text).ReadDocument().value_or(Object()) : Object();
    }

    std::string Json::Serialize(const Object& value)
    {
        std::string out;
        Write(out, value);
        return out;
    }
}
