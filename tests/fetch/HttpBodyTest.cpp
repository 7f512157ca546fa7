/*
 * Checks HTTP response parsing and address splitting on literal strings, with no network involved.
 * The table-driven tests print the input or the case name on a mismatch, so one run shows each
 * failing row. Chunked bodies are decoded in one call through DecodeChunked, in pieces through
 * ChunkedDecoder, and through HttpBodyReader, which adds a size limit. The reader is told by a
 * BodyFraming how the body ends, the same struct that FramingOf fills from response headers. The
 * tests share no state.
 */
#include "fetch/HttpBody.h"
#include "fetch/DownUrl.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace corvane {
namespace {

// A cut or malformed body still yields the data decoded so far, and the flag alone tells it from a
// whole one. When a chunk announces 6 bytes and just the 3 bytes of " wo" follow, they are kept
// and complete is false. Sizes are hexadecimal, so "A" announces ten bytes.
TEST(HttpBodyTest, DecodesChunkedBodiesWholeOrCut) {
    const struct {
        std::string raw;
        std::string body;
        bool complete;
    } cases[] = {
        {"5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", true},
        {"A;name=v\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n", "0123456789", true},
        {"5\r\nhello\r\n6\r\n wo", "hello wo", false},
        {"5\r\nhello\r\n", "hello", false},
        {"zz\r\nhello\r\n", "", false},
        {"", "", false},
        // Lenient line breaks: a bare LF after size lines and data.
        {"5\nhello\n0\n\n", "hello", true},
        // A size near 2^64 is a promise of more data, never an offset that wraps.
        {"1\r\nA\r\nFFFFFFFFFFFFFFEC\r\n1\r\nB\r\n", "A1\r\nB\r\n", false},
        // Malformed: the body stops at the fault and never completes.
        {"10000000000000000\r\nA\r\n0\r\n\r\n", "", false},
        {"5\r\nhelloXX\r\n0\r\n\r\n", "hello", false},
        {"0x5\r\nhello\r\n0\r\n\r\n", "", false},
        {"-5\r\nhello\r\n0\r\n\r\n", "", false},
        {"5 junk\r\nhello\r\n0\r\n\r\n", "", false},
        {"5 ;ext=1\r\nhello\r\n0\r\n\r\n", "hello", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a decoder that leaves the flag
        // unwritten fails the check below.
        bool complete = !c.complete;
        EXPECT_EQ(DecodeChunked(c.raw, &complete), c.body) << c.raw;
        EXPECT_EQ(complete, c.complete) << c.raw;
    }
}

TEST(HttpBodyTest, ChunksFedByteByByteDecodeLikeTheWholeBody) {
    std::string raw;
    std::string expected;
    // Sizes 1, 38, 75 and so on up to 297 give nine chunks whose size lines have one to three hex
    // digits (297 is 129). Each chunk has its own fill letter, so a lost or swapped chunk shows in
    // the comparison.
    for (std::size_t size = 1; size < 300; size += 37) {
        const std::string data(size, static_cast<char>('a' + size % 26));
        char line[32];
        std::snprintf(line, sizeof line, "%zx;n=v\r\n", size);
        raw += line + data + "\r\n";
        expected += data;
    }
    raw += "0\r\nTrailer: t\r\n\r\n";

    for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        // Parsing state carries over between Feed calls, so each step size needs a fresh decoder.
        // A step of 1 cuts inside size lines, extensions and trailers and between CR and LF.
        ChunkedDecoder decoder;
        std::string body;
        for (std::size_t pos = 0; pos < raw.size(); pos += step) {
            // Feed appends to body, which therefore gathers the pieces; substr shortens the last
            // one to what is left.
            decoder.Feed(std::string_view(raw).substr(pos, step), body);
        }
        EXPECT_EQ(decoder.Current(), ChunkedDecoder::State::Done) << step;
        EXPECT_EQ(body, expected) << step;
    }
}

TEST(HttpBodyTest, SizeLinesWithoutEndTurnBad) {
    ChunkedDecoder decoder;
    std::string body;
    // Zeros keep the chunk size at 0, so overflow cannot be what turns the state Bad: the length
    // of an unfinished size line has to be bounded. Ten feeds offer up to 10000 digits.
    const std::string zeros(1000, '0');
    auto state = ChunkedDecoder::State::More;
    for (int i = 0; i < 10 && state == ChunkedDecoder::State::More; ++i) {
        state = decoder.Feed(zeros, body);
    }
    EXPECT_EQ(state, ChunkedDecoder::State::Bad);
    EXPECT_EQ(body, "");
}

TEST(HttpBodyTest, TheReaderKeepsTheBodyWithinItsLimit) {
    using State = HttpBodyReader::State;
    BodyFraming chunked;
    chunked.chunked = true;
    BodyFraming sized;
    sized.contentLength = 11;
    BodyFraming hugeLength;
    // 2^40 bytes against a limit of 2^20: the announced length alone must be refused, since that
    // case feeds no bytes.
    hugeLength.contentLength = std::size_t{1} << 40;
    const struct {
        const char* name;
        BodyFraming framing;
        std::size_t limit;
        std::string bytes;
        State state;
        std::string body;
    } cases[] = {
        {"length at the limit", sized, 11, "hello world and more", State::Done, "hello world"},
        {"length over the limit", sized, 10, "", State::TooLarge, ""},
        {"length of a terabyte", hugeLength, 1 << 20, "", State::TooLarge, ""},
        {"until close at the limit", BodyFraming{}, 5, "hello", State::More, "hello"},
        {"until close over the limit", BodyFraming{}, 5, "hello!", State::TooLarge, ""},
        {"chunks at the limit", chunked, 5, "5\r\nhello\r\n0\r\n\r\n", State::Done, "hello"},
        {"chunks over the limit", chunked, 5, "3\r\nhel\r\n3\r\nlo!\r\n", State::TooLarge, ""},
        // The size line alone tells: no byte of the promised data is awaited.
        {"chunk size over the limit", chunked, 1 << 20, "200000\r\nab", State::TooLarge, ""},
        {"wrapping chunk size", chunked, 1 << 20, "1\r\nA\r\nFFFFFFFFFFFFFFEC\r\n", State::TooLarge,
         ""},
        {"bad chunk", chunked, 100, "2\r\nabc\r\n", State::Bad, ""},
    };
    for (const auto& c : cases) {
        HttpBodyReader reader(c.framing, c.limit);
        const State state = reader.Feed(c.bytes);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(reader.Current(), c.state) << c.name;
        // What the body holds after TooLarge or Bad is left open, so the empty strings in those
        // rows are not compared.
        if (c.state != State::TooLarge && c.state != State::Bad) {
            EXPECT_EQ(reader.Body(), c.body) << c.name;
        }
        // Once over the limit nothing more is kept.
        const std::size_t before = reader.Body().size();
        reader.Feed(std::string(1000, 'x'));
        // A reader still in More may take the extra bytes, so its size is not pinned. The other
        // states are final and must drop them.
        if (c.state != State::More) {
            EXPECT_EQ(reader.Body().size(), before) << c.name;
        }
    }
}

// 0 means that no status was found. The code needs exactly three digits, so 99 and 2000 both give
// 0, while the reason text may be missing.
TEST(HttpBodyTest, StatusComesFromTheStatusLine) {
    const struct {
        const char* head;
        int status;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\nX: y", 404},
        {"HTTP/1.0 200 OK", 200},
        {"http/1.1 503", 503},
        {"HTTP/1.1 99 Odd", 0},
        {"HTTP/1.1 2000 OK", 0},
        {"ICY 200 OK", 0},
        {"<html>", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusOf(c.head), c.status) << c.head;
    }
}

TEST(HttpBodyTest, FramingComesFromTheHeadersInAnyLetterCase) {
    // Chunked coding wins over a length in the same head: the 3 is dropped, so nobody can take it
    // for the body size.
    const BodyFraming chunked =
        FramingOf("HTTP/1.1 200 OK\r\ncontent-length: 3\r\nTRANSFER-ENCODING: Chunked");
    EXPECT_TRUE(chunked.chunked);
    EXPECT_FALSE(chunked.contentLength);

    const BodyFraming sized = FramingOf("HTTP/1.1 200 OK\r\nContent-Length:  12 \r\nX: y");
    EXPECT_FALSE(sized.chunked);
    ASSERT_TRUE(sized.contentLength);
    EXPECT_EQ(*sized.contentLength, 12u);

    // A length that is not a number counts as absent, which leaves a body that runs until the
    // connection closes.
    const BodyFraming untilClose = FramingOf("HTTP/1.0 200 OK\r\nContent-Length: many");
    EXPECT_FALSE(untilClose.contentLength);
    EXPECT_FALSE(untilClose.chunked);
}

TEST(HttpBodyTest, SplitUrlFindsHostPathAndPort) {
    const struct {
        const char* address;
        const char* host;
        const char* path;
        const char* port;
    } cases[] = {
        {"http://www.a.com/list/1.htm?x=1", "www.a.com", "/list/1.htm?x=1", ""},
        {"HTTP://www.a.com:8080/p", "www.a.com", "/p", "8080"},
        {"https://www.a.com", "www.a.com", "", ""},
        {"www.a.com/p/q", "www.a.com", "/p/q", ""},
        {"http://www.a.com/go?to=http://b.com/x", "www.a.com", "/go?to=http://b.com/x", ""},
    };
    for (const auto& c : cases) {
        const UrlParts parts = SplitUrl(c.address);
        EXPECT_EQ(parts.host, c.host) << c.address;
        EXPECT_EQ(parts.path, c.path) << c.address;
        EXPECT_EQ(parts.port, c.port) << c.address;
    }
}

} // namespace
} // namespace corvane
