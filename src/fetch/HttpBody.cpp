/*
 * Works out from a response head how the body is delimited, then collects that body piece by
 * piece. FramingOf gives HttpBodyReader one of three ways to go: chunks through ChunkedDecoder, a
 * known length, or everything until the connection closes. Pieces may be cut anywhere, because the
 * decoder keeps its step, the unfinished size line and the bytes left in the chunk between calls.
 * The reader holds the body to the limit, and once its state has left More, further bytes are
 * ignored.
 */
#include "fetch/HttpBody.h"

#include "base/AsciiText.h"

#include "fetch/UrlScheme.h"

#include <algorithm>
#include <charconv>

namespace corvane {
namespace {

// A size line is a few hex digits and perhaps an extension; anything longer
// is no size line.
constexpr std::size_t kMaxSizeLine = 4096;

// A carriage return is cut only at the end, where a chunk size line split at "\n" still carries
// one: " 1a\r" gives "1a".
std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    // The sum is on the left because text.size() - word.size() would wrap around when text is
    // shorter than word.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (StartsWithNoCase(text.substr(i), word)) {
            return true;
        }
    }
    return false;
}

// The chunk size of a size line (hex digits, then nothing, blanks or an
// extension after ";"); nullopt when the line is no size line.
std::optional<std::uint64_t> ChunkSizeOf(std::string_view line) {
    line = TrimSpaces(line);
    std::uint64_t size = 0;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(first, last, size, 16);
    // A size that does not fit 64 bits is reported as an error here, so it is refused and not cut
    // down to a smaller number.
    if (error != std::errc() || end == first) {
        return std::nullopt;
    }
    // "1A;name=x" gives 26, as the rest starts with ";"; "5 x" is refused.
    const std::string_view rest = TrimSpaces(std::string_view(end, last - end));
    if (!rest.empty() && rest.front() != ';') {
        return std::nullopt;
    }
    return size;
}

// Calls visit(line, value) for each header line after the status line; value
// is the text after the colon without surrounding blanks.
template <typename Visit> void ForEachHeader(std::string_view head, Visit visit) {
    // Starting at the first line break skips the status line; a head without a line break has no
    // headers to visit.
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string_view::npos) {
        lineStart += 2;
        const auto lineEnd = head.find("\r\n", lineStart);
        // The last header line has no line break after it, so it takes the rest of the head, and
        // the npos in lineEnd then ends the loop.
        const auto line =
            head.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                     : lineEnd - lineStart);
        const auto colon = line.find(':');
        visit(line, colon == std::string_view::npos ? std::string_view()
                                                    : TrimSpaces(line.substr(colon + 1)));
        lineStart = lineEnd;
    }
}

} // namespace

BodyFraming FramingOf(std::string_view head) {
    BodyFraming framing;
    ForEachHeader(head, [&framing](std::string_view line, std::string_view value) {
        if (StartsWithNoCase(line, "transfer-encoding:") && ContainsNoCase(value, "chunked")) {
            framing.chunked = true;
        } else if (StartsWithNoCase(line, "content-length:")) {
            std::size_t length = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            // The value must be a number to its last character: "120" counts, while "12x" or "120,
            // 120" is ignored.
            if (error == std::errc() && end == value.data() + value.size()) {
                framing.contentLength = length;
            }
        }
    });
    // A chunked body ignores Content-Length.
    if (framing.chunked) {
        framing.contentLength.reset();
    }
    return framing;
}

std::string HeaderValue(std::string_view head, std::string_view name) {
    std::string found;
    const std::string prefix = std::string(name) + ":";
    ForEachHeader(head, [&](std::string_view line, std::string_view value) {
        // The first value that is not empty wins. The colon in the prefix keeps a name from
        // matching a longer one that merely starts with it.
        if (found.empty() && StartsWithNoCase(line, prefix)) {
            found = value;
        }
    });
    return found;
}

int StatusOf(std::string_view head) {
    const std::string_view line = head.substr(0, head.find("\r\n"));
    if (!StartsWithNoCase(line, "HTTP/")) {
        return 0;
    }
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return 0;
    }
    // Three digits, then the end of the line or the reason after a space.
    const std::string_view code = line.substr(space + 1);
    int status = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), status);
    // In "HTTP/1.1 404 Not Found" the number ends three characters in, before a space, and gives
    // 404. "2000" ends after four and gives 0; "-12" does span three characters, but falls to the
    // test for less than 100.
    const bool whole = end == code.data() + code.size() || *end == ' ';
    if (error != std::errc() || end != code.data() + 3 || !whole || status < 100) {
        return 0;
    }
    return status;
}

ChunkedDecoder::State ChunkedDecoder::Current() const {
    switch (step_) {
    case Step::Done:
        return State::Done;
    case Step::Bad:
        return State::Bad;
    default:
        return State::More;
    }
}

void ChunkedDecoder::EndSizeLine() {
    const auto size = ChunkSizeOf(line_);
    // Emptied whatever the outcome, so the next chunk's size line starts afresh.
    line_.clear();
    if (!size) {
        step_ = Step::Bad;
    } else if (*size == 0) {
        // Trailers after the last chunk are of no use to a page.
        step_ = Step::Done;
    } else {
        left_ = *size;
        step_ = Step::Data;
    }
}

ChunkedDecoder::State ChunkedDecoder::Feed(std::string_view bytes, std::string& body) {
    while (!bytes.empty() && Current() == State::More) {
        if (step_ == Step::SizeLine) {
            const auto end = bytes.find('\n');
            const auto piece = bytes.substr(0, end);
            // Tested before appending, so line_ stays within kMaxSizeLine even when no line break
            // ever arrives.
            if (line_.size() + piece.size() > kMaxSizeLine) {
                step_ = Step::Bad;
                break;
            }
            line_.append(piece);
            // Without a line break the whole piece is used up and the line goes on in the next
            // call: "1" and then "0\r\n" make "10\r", a size of 16.
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            if (end != std::string_view::npos) {
                EndSizeLine();
            }
        } else if (step_ == Step::Data) {
            // The smaller value is picked in 64 bits before the cast, so a huge chunk size is not
            // cut off where size_t is narrower.
            const auto take =
                static_cast<std::size_t>(std::min<std::uint64_t>(left_, bytes.size()));
            body.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            left_ -= take;
            if (left_ == 0) {
                step_ = Step::DataEnd;
            }
        } else {
            // The line break after a chunk's data: CR LF, or a bare LF.
            const char c = bytes.front();
            bytes.remove_prefix(1);
            // The flag outlives the call, as the line feed may come with the next piece. A second
            // carriage return, or another byte in place of the line feed, makes the body bad.
            if (c == '\r' && !sawCarriageReturn_) {
                sawCarriageReturn_ = true;
            } else {
                step_ = c == '\n' ? Step::SizeLine : Step::Bad;
                sawCarriageReturn_ = false;
            }
        }
    }
    return Current();
}

std::string DecodeChunked(std::string_view raw, bool* complete) {
    ChunkedDecoder decoder;
    std::string body;
    const auto state = decoder.Feed(raw, body);
    if (complete != nullptr) {
        *complete = state == ChunkedDecoder::State::Done;
    }
    return body;
}

HttpBodyReader::HttpBodyReader(BodyFraming framing, std::size_t limit)
    : framing_(framing), limit_(limit) {
    // A known length is judged before any body byte: with a limit of 1000, a length of 1001 is
    // TooLarge, 0 is Done at once and 1000 is More.
    if (framing_.contentLength) {
        state_ = *framing_.contentLength > limit_ ? State::TooLarge
                 : *framing_.contentLength == 0   ? State::Done
                                                  : State::More;
    }
}

HttpBodyReader::State HttpBodyReader::Checked(State state) {
    // The subtraction runs only when the body is within the limit, so it cannot wrap, and no sum
    // with a huge chunk size is formed. With a limit of 1000 and 600 bytes held, a chunk that
    // still promises 500 exceeds the 400 left and is TooLarge before its data arrives. This result
    // also replaces Done or Bad.
    const bool over = body_.size() > limit_ || chunks_.Promised() > limit_ - body_.size();
    return over ? State::TooLarge : state;
}

HttpBodyReader::State HttpBodyReader::Feed(std::string_view bytes) {
    if (state_ != State::More) {
        return state_;
    }
    if (framing_.chunked) {
        const auto chunks = chunks_.Feed(bytes, body_);
        state_ = Checked(chunks == ChunkedDecoder::State::Done  ? State::Done
                         : chunks == ChunkedDecoder::State::Bad ? State::Bad
                                                                : State::More);
    } else if (framing_.contentLength) {
        // Bytes past the announced length are dropped. The state is More here, so the body is
        // still shorter than that length and the subtraction cannot wrap.
        body_.append(bytes.substr(0, *framing_.contentLength - body_.size()));
        state_ = body_.size() == *framing_.contentLength ? State::Done : State::More;
    } else {
        // No framing marks the end here, so the state stays More until the limit is passed; the
        // caller takes the closed connection as the end. The check follows the append, so the body
        // can pass the limit by at most one piece.
        body_.append(bytes);
        state_ = Checked(State::More);
    }
    return state_;
}

} // namespace corvane
