#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading the body of an HTTP/1.1 response received as raw bytes.
namespace corvane {

// How the body of a response is delimited, from its head (status line and
// header lines, without the blank line). Neither set: it ends when the
// connection closes.
struct BodyFraming {
    bool chunked = false;
    std::optional<std::size_t> contentLength;
};

BodyFraming FramingOf(std::string_view head);

// Whether all of the body has arrived.
bool BodyComplete(const BodyFraming& framing, std::string_view received);

// The body bytes within what has arrived (decoded when chunked).
std::string BodyOf(const BodyFraming& framing, std::string_view received);

// Decodes a chunked body up to its last chunk, or as far as the bytes go
// when it was cut off. complete, when given, tells whether the last chunk was seen.
std::string DecodeChunked(std::string_view raw, bool* complete = nullptr);

} // namespace corvane
