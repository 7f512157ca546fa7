/*
 * Supplies the fixed user texts of mail sending in GBK, converted from the UTF-8 literals written
 * here. Each conversion is done once and its result kept.
 */
#include "mail/MailTexts.h"

#include "templates/GbkCodec.h"

namespace corvane::mail::texts {

// Defines one accessor per text. The function-local static is converted at the first call, which
// C++ makes thread-safe, and the returned reference stays valid until static objects are destroyed
// at exit.
#define CORVANE_GBK_TEXT(function, utf8)                                                           \
    const std::string& function() {                                                                \
        static const std::string text = Utf8ToGbk(utf8);                                           \
        return text;                                                                               \
    }

CORVANE_GBK_TEXT(NoCompanyEmail, "当前公司没有电子邮件信息")
CORVANE_GBK_TEXT(BadSenderBox, "发件人地址格式不正确！")
CORVANE_GBK_TEXT(BadSenderStatus, "发件人地址格式不正确")
CORVANE_GBK_TEXT(BadRecipientsBox, "收件人地址格式不正确！")
CORVANE_GBK_TEXT(BadRecipientsStatus, "收件人地址格式不正确")
CORVANE_GBK_TEXT(BuiltInNotConfigured, "未配置系统邮箱账号")
CORVANE_GBK_TEXT(OwnServerNotConfigured, "未设置邮箱服务器")
CORVANE_GBK_TEXT(StartTlsMissing,
                 "邮件服务器不支持加密连接（STARTTLS），密码没有发送。如确需不加密发送，"
                 "请在【邮箱设置】中勾选“允许不加密发送”。")
CORVANE_GBK_TEXT(AttachmentUnreadable, "附件无法读取：")
CORVANE_GBK_TEXT(BadServerAddress, "邮件服务器地址不正确")
CORVANE_GBK_TEXT(Cancelled, "已取消发送")

#undef CORVANE_GBK_TEXT

std::string MissingAttachment(std::string_view gbkPath) {
    // The path arrives in GBK already, so only the two fixed pieces are converted before the three
    // are joined.
    static const std::string before = Utf8ToGbk("附件");
    static const std::string after = Utf8ToGbk("不存在，请确认选择正确的邮件附件！");
    return before + std::string(gbkPath) + after;
}

} // namespace corvane::mail::texts
