#pragma once

#include <string>
#include <string_view>

// The fixed texts of mail sending, as GBK like all text inside the core.
namespace corvane::mail::texts {

const std::string& NoCompanyEmail();         // 当前公司没有电子邮件信息
const std::string& BadSenderBox();           // 发件人地址格式不正确！
const std::string& BadSenderStatus();        // 发件人地址格式不正确
const std::string& BadRecipientsBox();       // 收件人地址格式不正确！
const std::string& BadRecipientsStatus();    // 收件人地址格式不正确
const std::string& BuiltInNotConfigured();   // 未配置系统邮箱账号
const std::string& OwnServerNotConfigured(); // 未设置邮箱服务器
const std::string& StartTlsMissing();        // the server offers no STARTTLS, password kept
const std::string& AttachmentUnreadable();   // 附件无法读取：
const std::string& BadServerAddress();       // 邮件服务器地址不正确
const std::string& Cancelled();              // 已取消发送

// "附件" + path + "不存在，请确认选择正确的邮件附件！"
std::string MissingAttachment(std::string_view gbkPath);

} // namespace corvane::mail::texts
