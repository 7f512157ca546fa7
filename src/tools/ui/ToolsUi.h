#pragma once

namespace corvane::app {

class ResultPage;
class Shell;

// Connects the data tools to their commands: the export dialog, the
// contact lists, the duplicate filter, the formatter and the filter rules.
// `page` is the result page, whose query result the export can take.
void InstallToolsUi(Shell& shell, ResultPage& page);

} // namespace corvane::app
