/*
 * Builds HttpResponse values that strain a client: a small gzip body that inflates hugely, a body
 * repeated many times, a slow drip and a huge chunk size. Each one writes its own head into raw,
 * so the server sends those bytes unchanged. The two streamed ones also set next, a lambda that
 * shares ownership of its text and returns the piece for a given index, so it outlives the
 * function that made it.
 */
#include "support/HostileAnswers.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

namespace corvane::test {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                 "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
const std::string kUntilCloseHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";

// The size line is hexadecimal: 26 bytes of data start with "1a". Empty data would give
// "0\r\n\r\n", which ends a chunked body.
std::string Chunk(std::string_view data) {
    std::ostringstream size;
    size << std::hex << data.size();
    return size.str() + "\r\n" + std::string(data) + "\r\n";
}

// Deflates one more MiB of zeros and flushes so that the next block starts
// on a byte of its own with an empty history.
std::string FlushedMiBOfZeros(z_stream& stream) {
    static const std::string zeros(kMiB, '\0');
    // The extra 64 bytes leave room for the flush marker, so one deflate call can take the whole
    // MiB.
    std::string out(deflateBound(&stream, kMiB) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0) {
        throw std::runtime_error("deflate of zeros failed");
    }
    out.resize(out.size() - stream.avail_out);
    return out;
}

void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

std::string GzipOfZeros(std::size_t inflatedBytes) {
    if (inflatedBytes < 2 * kMiB || inflatedBytes % kMiB != 0) {
        throw std::invalid_argument("GzipOfZeros: whole MiB, at least two");
    }
    z_stream stream{};
    // 15 window bits + 16: gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // The first block carries the gzip header; every later one is the same bytes.
    std::string out = FlushedMiBOfZeros(stream);
    // After a full flush the same input deflates to the same bytes, so this one block is
    // compressed once and then copied.
    const std::string repeated = FlushedMiBOfZeros(stream);
    // The stream is dropped without Z_FINISH; the end block and the trailer are written by hand
    // below.
    deflateEnd(&stream);
    const std::size_t mebibytes = inflatedBytes / kMiB;
    out.reserve(out.size() + repeated.size() * mebibytes + 16);
    // Starts at 1 because out already holds the first MiB: 3 MiB need two copies.
    for (std::size_t i = 1; i < mebibytes; ++i) {
        out += repeated;
    }
    // A final empty block with fixed codes, then CRC-32 and length of the data.
    out += std::string("\x03\x00", 2);
    static const std::string zeros(kMiB, '\0');
    const uLong crcOfMiB = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
    uLong crc = crcOfMiB;
    for (std::size_t i = 1; i < mebibytes; ++i) {
        // Joins two checksums using just the length of the second part, so the zeros are not read
        // again for each MiB.
        crc = crc32_combine(crc, crcOfMiB, static_cast<z_off_t>(kMiB));
    }
    AppendLittleEndian32(out, static_cast<std::uint32_t>(crc));
    // The gzip trailer keeps the length modulo 2^32, so 4 GiB is stored as 0.
    AppendLittleEndian32(out, static_cast<std::uint32_t>(inflatedBytes & 0xffffffffu));
    return out;
}

HttpResponse GzipBomb(std::size_t inflatedBytes) {
    const std::string body = GzipOfZeros(inflatedBytes);
    HttpResponse response;
    response.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\n"
                   "Content-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return response;
}

HttpResponse EndlessBody(std::string piece, std::size_t totalBytes, bool chunked) {
    HttpResponse response;
    response.raw = chunked ? kChunkedHead : kUntilCloseHead;
    // Many small pieces go out together: one send per piece would make the
    // server, not the client, the slow end.
    std::string wireText;
    std::size_t bodyBytes = 0;
    // A plain piece of 100 bytes is repeated 656 times, giving 65600 bytes. An empty piece would
    // never fill the text, so it skips the loop and leaves no pieces to send.
    while (!piece.empty() && wireText.size() < 64 * 1024) {
        wireText += chunked ? Chunk(piece) : piece;
        bodyBytes += piece.size();
    }
    const auto wire = std::make_shared<const std::string>(std::move(wireText));
    // Rounds up to whole sends: 1000000 bytes at 65600 per send make 16 sends, slightly more than
    // asked for.
    const std::size_t pieces = bodyBytes == 0 ? 0 : (totalBytes + bodyBytes - 1) / bodyBytes;
    response.next = [wire, pieces](std::size_t index) -> std::optional<std::string> {
        if (index >= pieces) {
            return std::nullopt;
        }
        return *wire;
    };
    return response;
}

HttpResponse Trickle(std::string body, std::size_t pieceSize, std::chrono::milliseconds interval,
                     bool chunked) {
    HttpResponse response;
    response.raw = chunked ? kChunkedHead
                           : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
    response.pieceInterval = interval;
    const auto text = std::make_shared<const std::string>(std::move(body));
    // At least 1, since the next line divides by it. Ten bytes in steps of 4 make three pieces of
    // 4, 4 and 2 bytes.
    const std::size_t step = std::max<std::size_t>(pieceSize, 1);
    const std::size_t pieces = (text->size() + step - 1) / step;
    response.next = [text, step, pieces, chunked](std::size_t index) -> std::optional<std::string> {
        if (index < pieces) {
            const std::string_view piece = std::string_view(*text).substr(index * step, step);
            return chunked ? Chunk(piece) : std::string(piece);
        }
        // One index past the last piece carries the zero chunk that ends the body.
        if (index == pieces && chunked) {
            return std::string("0\r\n\r\n");
        }
        return std::nullopt;
    };
    return response;
}

HttpResponse WrappingChunkSize(std::string tail) {
    HttpResponse response;
    // The size is 2^64 - 20, so adding it to a 64-bit unsigned position wraps round and moves that
    // position back by 20.
    response.raw = kChunkedHead + "1\r\nA\r\nFFFFFFFFFFFFFFEC\r\n" + tail;
    return response;
}

} // namespace corvane::test
