/*
 * Converts between GBK and QString by way of UTF-8, passing explicit lengths so that views need no
 * terminating zero.
 */
#include "app/base/QtText.h"

#include "templates/GbkCodec.h"

namespace corvane::app {

QString FromGbk(std::string_view gbk) {
    return FromUtf8(GbkToUtf8(gbk));
}

std::string ToGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace corvane::app
