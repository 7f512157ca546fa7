#pragma once

namespace corvane::app {

class ResultPage;
class Shell;

// Installs the result page, the detail view, the query pane and the
// favourites into the main window and connects their commands. The result
// page lives as long as the shell; the data tools read what it shows.
ResultPage& InstallResultsUi(Shell& shell);

} // namespace corvane::app
