// Response heads and chunked bodies from a hostile server: the decoded body is
// never longer than the bytes that came in, and decoding always ends.
#include "FuzzInput.h"
#include "fetch/HttpBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // head, body bytes
    const auto texts = corvane::fuzz::SplitInput(data, size, 2);
    corvane::FramingOf(texts[0]);
    bool complete = false;
    const std::string body = corvane::DecodeChunked(texts[1], &complete);
    if (body.size() > texts[1].size()) {
        std::abort();
    }
    return 0;
}
