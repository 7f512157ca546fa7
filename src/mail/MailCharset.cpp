/*
 * Picks the character set name for a mail by letting iconv try the conversion from GBK to GB2312;
 * the converted text is thrown away.
 */
#include "mail/MailCharset.h"

#include <iconv.h>

#include <array>
#include <string>

namespace corvane::mail {
namespace {

// iconv knows exactly which GBK characters GB2312 has.
bool FitsGb2312(std::string_view gbk) {
    const iconv_t converter = iconv_open("GB2312", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter the answer is "gbk", which covers GB2312 text too.
        return false;
    }
    std::string input(gbk);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::array<char, 4096> buffer{};
    bool fits = true;
    while (inLeft > 0 && fits) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        // E2BIG only means the buffer is full: iconv has moved the input on, and the next round
        // reuses the buffer.
        fits = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) ||
               errno == E2BIG;
    }
    iconv_close(converter);
    return fits;
}

} // namespace

std::string_view MailCharset(std::string_view gbk) {
    return FitsGb2312(gbk) ? "gb2312" : "gbk";
}

} // namespace corvane::mail
