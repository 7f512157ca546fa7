#pragma once

#include <QString>

#include <string>
#include <string_view>

// The core speaks GBK, Qt speaks UTF-16: forms convert at their edge.
namespace corvane::app {

QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);

// UTF-8 texts of the core (paths, error details, captions written in the sources).
QString FromUtf8(std::string_view utf8);

} // namespace corvane::app
