#pragma once

#include <string_view>

// Which encoding the pages of a site use, judged from their bytes: sites
// often declare one charset and send another.
namespace corvane::engines {

// Utf8 and Gbk as the collection's own per-page decision finds them
// (templates/PageEncoding.h); Other: an encoding only "自动识别" reads (a
// UTF-16 byte-order mark, a declared Big5 or GB18030). Unknown: plain ASCII,
// which reads the same either way.
enum class PageCharset { Unknown, Gbk, Utf8, Other };

PageCharset CharsetOf(std::string_view page);

// The engine encoding (bm) for sample pages: two list pages and two company
// pages. 0 GBK, 1 UTF-8, 2 list pages UTF-8, 3 company pages UTF-8, and 4
// (recognised per page) when two pages of one kind disagree or a page needs
// an encoding only that choice reads.
int EncodingOfSamples(PageCharset list1, PageCharset list2, PageCharset company1,
                      PageCharset company2);

} // namespace corvane::engines
