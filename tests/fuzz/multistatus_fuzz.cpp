// Reads arbitrary bytes as a server's multistatus answer: the reader either throws RunError or
// gives resources whose fields hold what the answer held, and never crashes.

#include "fuzz_check.h"

#include "base/run_error.h"
#include "net/multistatus.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Multistatus answer = ReadMultistatus(text);
        for (const DavResource& r : answer.Resources) {
            // Every text comes out of the input; none is longer than it.
            FUZZ_CHECK(r.Href.size() <= size && r.ETag.size() <= size && r.AddressData.size() <= size);
            FUZZ_CHECK(r.Status >= 0 && r.Status <= 999);
        }
    } catch (const RunError&) {
    }
    return 0;
}
