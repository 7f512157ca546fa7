#pragma once

#include <string_view>

namespace corvane::mail {

// The character set a mail declares for GBK text: "gb2312" as mail clients
// expect, unless the text holds a character GB2312 lacks; then "gbk", its
// superset, so strict readers do not garble it.
std::string_view MailCharset(std::string_view gbk);

} // namespace corvane::mail
