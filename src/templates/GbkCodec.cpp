/*
 * Converts text to and from GBK with iconv, and cuts or searches GBK bytes without splitting a
 * character. Each conversion gives Converter::Convert a skip function for its source encoding,
 * which says how many bytes to pass over when iconv rejects the input. The cutting and searching
 * functions walk forward by GbkCharWidth from the first byte, because a trail byte can look like
 * ASCII or like a lead byte; the text they get must therefore begin on a character boundary.
 */
#include "templates/GbkCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace corvane {
namespace {

// iconv_open is costly, so each thread keeps one converter per direction.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        // iconv_open signals failure with -1, not null. Throwing here means the destructor never
        // runs on that value.
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; a sequence that cannot be converted yields "?"
    // and the input moves on by `skip(rest)` bytes.
    template <typename SkipFn> std::string Convert(std::string_view input, SkipFn skip) {
        // Puts the reused converter back in its initial state, so nothing carries over from an
        // earlier text.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // Half as much again fits GBK to UTF-8, where a two-byte Chinese character becomes three
        // bytes.
        out.reserve(input.size() * 3 / 2 + 16);
        char buffer[4096];
        // iconv's signature wants a non-const pointer, but it only moves the pointer and does not
        // write to the input.
        auto* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv moves in and inLeft past what it converted, even when it fails, so the output
            // before a bad sequence is kept.
            const std::size_t rc = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means the buffer is full: the next round goes on with an empty one.
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: replace the offending sequence.
            out.push_back('?');
            // skip must return at least 1, or the loop would never end; min keeps a longer answer
            // inside the input.
            const std::size_t n = std::min(inLeft, skip(std::string_view(in, inLeft)));
            in += n;
            inLeft -= n;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

// A well-formed character that GBK lacks is skipped whole and gives one "?". In E2 82 41 the third
// byte breaks the sequence, so E2 and 82 are skipped singly and "A" survives.
std::size_t Utf8SequenceLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t len = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
    } else if (lead >= 0xE0) {
        len = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        len = 2;
    }
    // A truncated or broken sequence is skipped one byte at a time.
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return len;
}

std::size_t GbkSequenceLength(std::string_view rest) {
    const std::size_t width = GbkCharWidth(static_cast<unsigned char>(rest[0]));
    // A lead byte at the very end has no partner and counts as one byte.
    return width <= rest.size() ? width : 1;
}

// GB18030 has four-byte sequences (second byte a digit) besides GBK's two.
std::size_t Gb18030SequenceLength(std::string_view rest) {
    const std::size_t width = GbkCharWidth(static_cast<unsigned char>(rest[0])) == 2 &&
                                      rest.size() >= 4 && rest[1] >= '0' && rest[1] <= '9'
                                  ? 4
                                  : GbkSequenceLength(rest);
    return width <= rest.size() ? width : 1;
}

// Skipping a whole 16-bit unit keeps the input aligned; a single byte would swap the halves of
// every unit after it. Only an odd last byte is skipped alone.
std::size_t TwoBytes(std::string_view rest) {
    return rest.size() >= 2 ? 2 : 1;
}

std::size_t OneByte(std::string_view) {
    return 1;
}

} // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Convert(utf8, Utf8SequenceLength);
}

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GBK");
    return converter.Convert(gbk, GbkSequenceLength);
}

std::string ToGbk(std::string_view bytes, PageCharset charset) {
    switch (charset) {
    case PageCharset::Gbk:
        return std::string(bytes);
    case PageCharset::Utf8:
        return Utf8ToGbk(bytes);
    case PageCharset::Utf16Le: {
        thread_local Converter converter("GBK", "UTF-16LE");
        return converter.Convert(bytes, TwoBytes);
    }
    case PageCharset::Utf16Be: {
        thread_local Converter converter("GBK", "UTF-16BE");
        return converter.Convert(bytes, TwoBytes);
    }
    case PageCharset::Gb18030: {
        thread_local Converter converter("GBK", "GB18030");
        return converter.Convert(bytes, Gb18030SequenceLength);
    }
    case PageCharset::Big5: {
        thread_local Converter converter("GBK", "BIG5-HKSCS");
        // Big5 lead bytes lie within 0x81 to 0xFE and take one trail byte, so the GBK width rule
        // serves here too.
        return converter.Convert(bytes, GbkSequenceLength);
    }
    case PageCharset::Latin1: {
        thread_local Converter converter("GBK", "WINDOWS-1252");
        return converter.Convert(bytes, OneByte);
    }
    }
    // Reached only for a value outside the enum.
    return std::string(bytes);
}

// The result is a view into the caller's bytes. For "A", D6 D0, "B" a count of 2 gives three
// bytes. A lone lead byte at the end pushes end past the text, hence the min.
std::string_view FirstCharacters(std::string_view gbk, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < count && end < gbk.size(); ++taken) {
        end += GbkCharWidth(static_cast<unsigned char>(gbk[end]));
    }
    return gbk.substr(0, std::min(end, gbk.size()));
}

// For "A", D6 D0, "B" a limit of 2 falls inside the second character and gives 1; a limit of 3
// gives 3.
std::size_t GbkBoundaryAtOrBefore(std::string_view gbk, std::size_t limit) {
    if (limit >= gbk.size()) {
        return gbk.size();
    }
    std::size_t pos = 0;
    while (pos < limit) {
        const std::size_t width = GbkCharWidth(static_cast<unsigned char>(gbk[pos]));
        if (pos + width > limit) {
            break;
        }
        pos += width;
    }
    return pos;
}

std::string GbkTruncate(std::string_view gbk, std::size_t limit) {
    return std::string(gbk.substr(0, GbkBoundaryAtOrBefore(gbk, limit)));
}

std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) {
        return from <= text.size() ? from : std::string_view::npos;
    }
    std::size_t pos = 0;
    // A start inside a character moves up to the next boundary.
    while (pos < from && pos < text.size()) {
        pos += GbkCharWidth(static_cast<unsigned char>(text[pos]));
    }
    // Searches bytewise, then walks pos up to the hit to see whether it is a boundary. For 7C in
    // B0 7C 7C the first hit, 1, is a trail byte: pos steps from 0 to 2, and the next search finds
    // 2. As pos ends beyond a rejected hit, the loop always advances.
    for (std::size_t hit = text.find(needle, pos); hit != std::string_view::npos;
         hit = text.find(needle, pos)) {
        while (pos < hit) {
            pos += GbkCharWidth(static_cast<unsigned char>(text[pos]));
        }
        if (pos == hit) {
            return hit;
        }
        // The hit starts inside a double-byte character; look again from the next boundary.
    }
    return std::string_view::npos;
}

} // namespace corvane
