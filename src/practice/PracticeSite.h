#pragma once

#include "practice/HttpServer.h"

#include <cstdint>
#include <memory>

// The practice site: a small business directory served on this machine so a
// new user can try a whole collection without a real site. Pages are GBK:
// a home page, two list pages per category, one page per company and a
// keyword search page ("/search.htm?key=...&page=N", four hits a page).
namespace corvane::practice {

inline constexpr std::uint16_t kPracticeSitePort = 18080;
inline constexpr int kPracticeSearchHitsPerPage = 4;

// The page for one request; unknown addresses get a 404 page.
HttpReply AnswerPracticeSite(const HttpGet& request);

// Serves the site on 127.0.0.1:port (0: a free port) until the server goes
// away. Throws HttpServerError when the port cannot be used.
std::unique_ptr<HttpServer> StartPracticeSite(std::uint16_t port);

} // namespace corvane::practice
