// The preference file: any bytes parse without an error escaping, and what the store would
// write reads back whole and is written again the same.
#include "platform/storage/PreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Platform::PreferenceStore;
    const auto contents = PreferenceStore::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!contents.Fault.empty())
        return 0;
    const std::string written = PreferenceStore::Serialize(contents.Entries);
    const auto again = PreferenceStore::Parse(written);
    if (!again.Fault.empty() || !again.Skipped.empty() || again.Entries.size() != contents.Entries.size() ||
        PreferenceStore::Serialize(again.Entries) != written)
        std::abort();
    return 0;
}
