#include "fetch/HttpBody.h"

#include "fetch/UrlScheme.h"

#include <charconv>

namespace corvane {
namespace {

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (StartsWithNoCase(text.substr(i), word)) {
            return true;
        }
    }
    return false;
}

} // namespace

BodyFraming FramingOf(std::string_view head) {
    BodyFraming framing;
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string_view::npos) {
        lineStart += 2;
        const auto lineEnd = head.find("\r\n", lineStart);
        const auto line =
            head.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                     : lineEnd - lineStart);
        const auto colon = line.find(':');
        const auto value = colon == std::string_view::npos ? std::string_view()
                                                           : TrimSpaces(line.substr(colon + 1));
        if (StartsWithNoCase(line, "transfer-encoding:") && ContainsNoCase(value, "chunked")) {
            framing.chunked = true;
        } else if (StartsWithNoCase(line, "content-length:")) {
            std::size_t length = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            if (error == std::errc() && end == value.data() + value.size()) {
                framing.contentLength = length;
            }
        }
        lineStart = lineEnd;
    }
    // A chunked body ignores Content-Length.
    if (framing.chunked) {
        framing.contentLength.reset();
    }
    return framing;
}

bool BodyComplete(const BodyFraming& framing, std::string_view received) {
    if (framing.chunked) {
        bool complete = false;
        DecodeChunked(received, &complete);
        return complete;
    }
    return framing.contentLength && received.size() >= *framing.contentLength;
}

std::string BodyOf(const BodyFraming& framing, std::string_view received) {
    if (framing.chunked) {
        return DecodeChunked(received);
    }
    if (framing.contentLength) {
        return std::string(received.substr(0, *framing.contentLength));
    }
    return std::string(received);
}

std::string DecodeChunked(std::string_view raw, bool* complete) {
    std::string body;
    bool sawLast = false;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const auto lineEnd = raw.find("\r\n", pos);
        if (lineEnd == std::string_view::npos) {
            break;
        }
        // The size line may carry extensions after ";".
        std::size_t size = 0;
        const char* first = raw.data() + pos;
        const auto [end, error] = std::from_chars(first, raw.data() + lineEnd, size, 16);
        if (error != std::errc() || end == first) {
            break;
        }
        if (size == 0) {
            sawLast = true;
            break;
        }
        const std::size_t dataStart = lineEnd + 2;
        body.append(raw.substr(dataStart, size));
        if (raw.size() < dataStart + size) {
            break;
        }
        pos = dataStart + size + 2;
    }
    if (complete != nullptr) {
        *complete = sawLast;
    }
    return body;
}

} // namespace corvane
