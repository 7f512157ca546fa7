#pragma once

#include <string>

namespace corvane {

// What one download gave: the body bytes, the HTTP status of the final
// response, and whether the download failed outright.
struct FetchedPage {
    std::string body;
    // Status code of the last response (after redirects); 0 when no response
    // head arrived.
    int status = 0;
    // Nothing usable came: no connection, a malformed or oversized body, a
    // cancelled download. The body is then empty. A time-out after part of
    // the body keeps that part and is no failure.
    bool failed = false;

    // A page the collection must not analyse: a failed download, or an
    // answer of 400 or more (error pages are no companies and no lists).
    bool IsError() const { return failed || status >= 400; }

    static FetchedPage Failed() {
        FetchedPage page;
        page.failed = true;
        return page;
    }
};

} // namespace corvane
