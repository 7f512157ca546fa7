#pragma once

#include "support/LocalHttpServer.h"

#include <chrono>
#include <cstddef>
#include <string>

// Answers of hostile or broken web servers, for the loopback test server.
namespace corvane::test {

// A gzip stream that inflates to `inflatedBytes` zero bytes (a multiple of
// 1 MiB, at least 2 MiB) while its own size stays near one thousandth of that.
// Built from repeated flushed blocks, so a 1 GiB bomb costs no gigabyte of work.
std::string GzipOfZeros(std::size_t inflatedBytes);

// A 200 answer whose gzip body inflates to `inflatedBytes` zero bytes.
HttpResponse GzipBomb(std::size_t inflatedBytes);

// A 200 answer sending `piece` again and again until about `totalBytes` of
// body have gone out (or the client hangs up); chunked wraps every piece as
// one chunk, otherwise the body ends only when the connection closes.
HttpResponse EndlessBody(std::string piece, std::size_t totalBytes, bool chunked);

// A 200 answer with `body` sent `pieceSize` bytes at a time, `interval` apart;
// chunked sends the body as one chunk per piece.
HttpResponse Trickle(std::string body, std::size_t pieceSize, std::chrono::milliseconds interval,
                     bool chunked);

// A chunked answer that sends "1\r\nA\r\n", then a chunk size just short of
// 2^64, then `tail`, then closes.
HttpResponse WrappingChunkSize(std::string tail);

} // namespace corvane::test
