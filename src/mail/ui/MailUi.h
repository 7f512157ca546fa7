#pragma once

namespace corvane::app {

class Shell;

// Connects the mail windows: the menu command "邮件模板(&M)" and the detail
// view's "发送邮件". Needs the results forms installed first.
void InstallMailUi(Shell& shell);

} // namespace corvane::app
