#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

// What the mail windows read from the main window's controls by name.
namespace corvane::app {

// A named template item's value (GBK): the text of an edit, a memo, a
// drop-down list or a spin field, "√" or "×" for a check box; nullopt when
// the window has no such control.
std::optional<std::string> ControlText(const QWidget& window, std::string_view gbkName);

// True when the online indicator says the network is down.
bool NetworkShownOffline(const QWidget& window);

} // namespace corvane::app
