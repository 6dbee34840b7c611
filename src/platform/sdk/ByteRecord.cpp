/*
 * Writes and reads flat binary records. ByteWriter appends fields to a string, and ByteReader
 * walks such bytes with a single offset. Nothing in the bytes names a field, so the reader must
 * ask for the same fields in the same order. A failed check throws ByteRecordDamaged, which
 * ReadRecordFile turns into a file kept aside and an empty result.
 */
#include "platform/sdk/ByteRecord.h"

#include "platform/storage/AtomicFile.h"

#include <system_error>

namespace Platform
{
    // Lowest byte first: 0x0102 with width 4 becomes 02 01 00 00.
    void ByteWriter::Fixed(std::uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            _bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    void ByteWriter::Text(std::string_view text)
    {
        // A length of 300 becomes AC 02: the low seven bits with the high bit set, then 300 >> 7 =
        // 2. An empty text is a single 00.
        std::uint64_t length = text.size();
        while (length >= 0x80)
        {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        _bytes.append(text);
    }

    void ByteReader::Need(std::size_t count) const
    {
        if (count > Left())
            throw ByteRecordDamaged("the record ends " + std::to_string(count - Left()) + " bytes early at offset " +
                                    std::to_string(_at));
    }

    std::uint8_t ByteReader::Byte()
    {
        Need(1);
        return static_cast<std::uint8_t>(_bytes[_at++]);
    }

    bool ByteReader::Flag()
    {
        const std::uint8_t value = Byte();
        if (value > 1)
            throw ByteRecordDamaged("a flag of " + std::to_string(value) + " at offset " + std::to_string(_at - 1));
        return value == 1;
    }

    std::uint64_t ByteReader::Fixed(int width)
    {
        Need(static_cast<std::size_t>(width));
        // Each char is made unsigned before widening, since a negative one would fill the higher
        // bytes with sign bits.
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(_bytes[_at++])) << (8 * i);
        return value;
    }

    std::string ByteReader::Text()
    {
        // A 32-bit length takes at most five groups.
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            if (shift > 28)
                throw ByteRecordDamaged("a text length of more than five bytes at offset " + std::to_string(_at));
            const std::uint8_t group = Byte();
            // AC 02 gives 0x2C | (2 << 7) = 300.
            length |= static_cast<std::uint64_t>(group & 0x7F) << shift;
            if ((group & 0x80) == 0)
                break;
        }
        // Checked here because substr would silently shorten a text that runs past the end.
        if (length > Left())
            throw ByteRecordDamaged("a text of " + std::to_string(length) + " bytes with " + std::to_string(Left()) +
                                    " left at offset " + std::to_string(_at));
        std::string text(_bytes.substr(_at, static_cast<std::size_t>(length)));
        _at += static_cast<std::size_t>(length);
        return text;
    }

    std::int32_t ByteReader::Count(std::size_t minimumSize)
    {
        const std::int32_t count = Int32();
        // With minimumSize 4 and 10 bytes left, 2 passes and 3 is damage. The sign is tested
        // first, as the cast would make a negative count huge.
        if (count < 0 || static_cast<std::uint64_t>(count) * minimumSize > Left())
            throw ByteRecordDamaged("a count of " + std::to_string(count) + " with " + std::to_string(Left()) +
                                    " bytes left");
        return count;
    }

    namespace Detail
    {
        std::optional<std::string> ReadBounded(const std::filesystem::path& path, std::uintmax_t maxSize)
        {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            if (error)
                return std::nullopt;
            // The size is compared before reading, so an oversized file is not loaded into memory.
            if (size > maxSize)
            {
                AtomicFile::KeepAside(path,
                                      "it is " + std::to_string(size) + " bytes, more than " + std::to_string(maxSize));
                return std::nullopt;
            }
            return AtomicFile::Read(path);
        }

        void KeepDamagedAside(const std::filesystem::path& path, const ByteRecordDamaged& damage)
        {
            AtomicFile::KeepAside(path, damage.what());
        }
    }
}
