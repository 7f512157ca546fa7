#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading the body of an HTTP/1.1 response received as raw bytes. Everything
// here works incrementally, so a body trickling in is read in linear time and
// never needs more memory than the body itself.
namespace corvane {

// How the body of a response is delimited, from its head (status line and
// header lines, without the blank line). Neither set: it ends when the
// connection closes.
struct BodyFraming {
    bool chunked = false;
    std::optional<std::size_t> contentLength;
};

BodyFraming FramingOf(std::string_view head);

// The status code of the head's status line ("HTTP/1.1 404 Not Found" gives
// 404); 0 when the line is no HTTP status line.
int StatusOf(std::string_view head);

// Decodes a chunked body piece by piece as it arrives. Chunk sizes are taken
// as promises of more bytes, never as offsets, so a size near the top of the
// integer range cannot wrap around; a malformed size line or a chunk not
// followed by its line break makes the body bad for good.
class ChunkedDecoder {
public:
    enum class State { More, Done, Bad };

    // Appends the data of the next bytes to body; bytes after the last chunk
    // are ignored.
    State Feed(std::string_view bytes, std::string& body);
    State Current() const;
    // Data bytes the current chunk still promises.
    std::uint64_t Promised() const { return step_ == Step::Data ? left_ : 0; }

private:
    enum class Step { SizeLine, Data, DataEnd, Done, Bad };

    void EndSizeLine();

    Step step_ = Step::SizeLine;
    std::string line_;       // size line read so far
    std::uint64_t left_ = 0; // data bytes still to come in this chunk
    bool sawCarriageReturn_ = false;
};

// Decodes a whole chunked body held in memory up to its last chunk, or as
// far as the bytes go when it was cut off or turned bad. complete, when
// given, tells whether the last chunk was seen.
std::string DecodeChunked(std::string_view raw, bool* complete = nullptr);

// The body of one response, fed with the bytes after its head as they
// arrive, and kept within a size limit.
class HttpBodyReader {
public:
    // More: more bytes expected (for a body that ends when the connection
    // closes, until then); Done: the framing says the body is whole;
    // Bad: malformed chunked framing; TooLarge: the body passed limit bytes,
    // or its length or a chunk size says it will.
    enum class State { More, Done, Bad, TooLarge };

    HttpBodyReader(BodyFraming framing, std::size_t limit);

    State Feed(std::string_view bytes);
    State Current() const { return state_; }
    // The body bytes so far (decoded when chunked).
    const std::string& Body() const { return body_; }
    std::string TakeBody() { return std::move(body_); }

private:
    State Checked(State state);

    BodyFraming framing_;
    std::size_t limit_;
    ChunkedDecoder chunks_;
    std::string body_;
    State state_ = State::More;
};

} // namespace corvane
