#pragma once

#include "collect/Company.h"

#include <array>
#include <string>

namespace corvane::collect {

// One row of the result buffer: one company as the run hands it over and
// stores it. Text is GBK.
struct ResultRow {
    std::string name;
    std::string tel;
    std::string fax;
    std::string address;
    std::string postcode;
    std::string contact;
    std::string position;
    std::string mobile;
    std::string scope;
    std::string email;
    std::string homePage;
    std::string intro;
    std::string source; // address of the company page (first part of a multi-address entry)
    int engineId = 0;
    std::array<std::string, 8> extras;
};

// The index-th company of an analysed page (values matched by position).
ResultRow MakeResultRow(const TCompany& company, std::size_t index, const std::string& sourceUrl,
                        int engineId);

// The row as a debug line shows it: the name, then each field that has a
// value ("电话：…"), long values cut to 300 characters.
std::string RowDebugText(const ResultRow& row);

} // namespace corvane::collect
