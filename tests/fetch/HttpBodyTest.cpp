#include "fetch/HttpBody.h"
#include "fetch/DownUrl.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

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
    };
    for (const auto& c : cases) {
        bool complete = !c.complete;
        EXPECT_EQ(DecodeChunked(c.raw, &complete), c.body) << c.raw;
        EXPECT_EQ(complete, c.complete) << c.raw;
    }
}

TEST(HttpBodyTest, FramingComesFromTheHeadersInAnyLetterCase) {
    const BodyFraming chunked =
        FramingOf("HTTP/1.1 200 OK\r\ncontent-length: 3\r\nTRANSFER-ENCODING: Chunked");
    EXPECT_TRUE(chunked.chunked);
    EXPECT_FALSE(chunked.contentLength);

    const BodyFraming sized = FramingOf("HTTP/1.1 200 OK\r\nContent-Length:  12 \r\nX: y");
    EXPECT_FALSE(sized.chunked);
    ASSERT_TRUE(sized.contentLength);
    EXPECT_EQ(*sized.contentLength, 12u);
    EXPECT_FALSE(BodyComplete(sized, "01234567890"));
    EXPECT_TRUE(BodyComplete(sized, "0123456789AB"));
    EXPECT_EQ(BodyOf(sized, "0123456789ABCD"), "0123456789AB");

    const BodyFraming untilClose = FramingOf("HTTP/1.0 200 OK\r\nContent-Length: many");
    EXPECT_FALSE(untilClose.contentLength);
    EXPECT_FALSE(BodyComplete(untilClose, "anything"));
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
