/*
 * Translates a result source into the WHERE condition that selects its rows; ids travel as bound
 * parameters, and a query's own condition is nested in parentheses.
 */
#include "results/ResultSource.h"

namespace corvane::results {

SqlCondition SourceCondition(const ResultSource& source) {
    SqlCondition condition;
    switch (source.kind) {
    case ResultSource::Kind::Engine:
        condition.And("engineid = ?", {source.id});
        break;
    case ResultSource::Kind::Folder:
        condition.And("favid = ?", {source.id});
        break;
    case ResultSource::Kind::Query:
        condition.And(source.query);
        break;
    }
    return condition;
}

} // namespace corvane::results
