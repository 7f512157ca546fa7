#pragma once

#include <map>
#include <string>
#include <vector>

namespace corvane::collect {

// What one engine's part of a run gave, and what went wrong on the way.
struct EngineCounts {
    int companies = 0;               // companies handed over by this run
    int listPagesFailed = 0;         // not fetched, or an HTTP error status
    int listPagesWithoutLinks = 0;   // fetched, but the list template found no link
    int searchPagesWithoutHit = 0;   // the same in a keyword run: no failure
    int companyPagesFailed = 0;      // not fetched, or an HTTP error status
    int companyPagesWithoutName = 0; // the name template found nothing
    int linksTakenByOther = 0;       // already queued by another engine of the run
    // Why list and company pages failed ("connection refused", "HTTP 404", ...).
    std::map<std::string, int> listFailures;
    std::map<std::string, int> companyFailures;
    // Templates that do not compile, "<column>: <error>", each once.
    std::vector<std::string> badTemplates;

    bool AnyFailure() const {
        return listPagesFailed > 0 || listPagesWithoutLinks > 0 || companyPagesFailed > 0 ||
               companyPagesWithoutName > 0 || !badTemplates.empty();
    }
};

} // namespace corvane::collect
