// The property-list reader, on any text; what it reads must write out and read back the same.

#include "tables/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto value = mirvo::parsePropertyList(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!value) {
        return 0;
    }
    const std::string written = mirvo::formatPropertyList(*value);
    const auto reread = mirvo::parsePropertyList(written);
    if (!reread || mirvo::formatPropertyList(*reread) != written) {
        std::abort();
    }
    return 0;
}
