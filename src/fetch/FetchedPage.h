#pragma once

#include <string>
#include <utility>

namespace corvane {

// What one download gave: the body bytes, the HTTP status of the final
// response, and whether the download failed outright.
struct FetchedPage {
    std::string body;
    // Status code of the last response (after redirects); 0 when no response
    // head arrived.
    int status = 0;
    // Content-Type of the last response, as sent; empty when none (the
    // charset it may name helps decide the page's encoding).
    std::string contentType;
    // Nothing usable came: no connection, a malformed or oversized body, a
    // cancelled download. The body is then empty. A time-out after part of
    // the body keeps that part and is no failure.
    bool failed = false;
    // Why it failed, in a few words ("connection refused", "time-out", ...).
    std::string problem;

    // Why the page is of no use: the problem, or "HTTP <status>"; empty for a good page.
    std::string Reason() const {
        if (failed) {
            return problem.empty() ? std::string("not fetched") : problem;
        }
        return status >= 400 ? "HTTP " + std::to_string(status) : std::string();
    }

    // A page the collection must not analyse: a failed download, or an
    // answer of 400 or more (error pages are no companies and no lists).
    bool IsError() const { return failed || status >= 400; }

    static FetchedPage Failed(std::string why) {
        FetchedPage page;
        page.failed = true;
        page.problem = std::move(why);
        return page;
    }
};

} // namespace corvane
