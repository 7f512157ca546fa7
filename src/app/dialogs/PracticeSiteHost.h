#pragma once

#include <QObject>

#include <memory>

namespace corvane::practice {
class HttpServer;
}

namespace corvane::app {

class Shell;

// "帮助" - practice site: serves the practice site on this machine for as
// long as the program runs and imports its engine into the selected
// category (its keyword engine when the keyword list is shown).
class PracticeSiteHost : public QObject {
    Q_OBJECT

public:
    explicit PracticeSiteHost(Shell& shell);
    ~PracticeSiteHost() override;

    void StartAndImport();
    // The site's address, empty while it does not run.
    QString Address() const;

private:
    // Starts the site on its usual port, or on a free one when that is taken.
    bool EnsureRunning();

    Shell& shell_;
    std::unique_ptr<practice::HttpServer> server_;
};

} // namespace corvane::app
