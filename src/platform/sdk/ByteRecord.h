#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform
{
    // Little-endian fields and length-prefixed UTF-8 texts (the byte length as 7-bit groups,
    // low group first, the high bit set on every byte but the last).
    class ByteWriter
    {
    public:
        void Byte(std::uint8_t value) { _bytes.push_back(static_cast<char>(value)); }
        void Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
        void Int64(std::int64_t value) { Fixed(static_cast<std::uint64_t>(value), 8); }
        void Text(std::string_view text);

        const std::string& Bytes() const { return _bytes; }

    private:
        void Fixed(std::uint64_t value, int width);

        std::string _bytes;
    };

    // A field that runs past the end, or a length that cannot be true.
    class ByteRecordDamaged : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads what ByteWriter writes; every width and length is checked against the bytes left,
    // and a failed check throws ByteRecordDamaged.
    class ByteReader
    {
    public:
        explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}

        std::uint8_t Byte();
        // 0 or 1; anything else is damage.
        bool Flag();
        std::int32_t Int32() { return static_cast<std::int32_t>(Fixed(4)); }
        std::int64_t Int64() { return static_cast<std::int64_t>(Fixed(8)); }
        std::string Text();
        // A count of items that each take at least minimumSize bytes: negative, or more than the
        // bytes left can hold, is damage.
        std::int32_t Count(std::size_t minimumSize);

        std::size_t Left() const { return _bytes.size() - _at; }

    private:
        std::uint64_t Fixed(int width);
        void Need(std::size_t count) const;

        std::string_view _bytes;
        std::size_t _at = 0;
    };

    namespace Detail
    {
        // The file's bytes; nothing when it is missing, or (kept aside) larger than maxSize.
        std::optional<std::string> ReadBounded(const std::filesystem::path& path, std::uintmax_t maxSize);
        void KeepDamagedAside(const std::filesystem::path& path, const ByteRecordDamaged& damage);
    }

    // Reads and parses a file of records: none when it does not exist; a file larger than
    // maxSize, or one that parse finds damaged, is kept aside (".corrupt") and read as none.
    template <class Parse>
    auto ReadRecordFile(const std::filesystem::path& path, std::uintmax_t maxSize, Parse parse)
        -> std::optional<decltype(parse(std::string_view()))>
    {
        const auto bytes = Detail::ReadBounded(path, maxSize);
        if (!bytes)
            return std::nullopt;
        try
        {
            return parse(std::string_view(*bytes));
        }
        catch (const ByteRecordDamaged& damage)
        {
            Detail::KeepDamagedAside(path, damage);
            return std::nullopt;
        }
    }
}
