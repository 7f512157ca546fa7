#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvane::tools {
enum class ContactList;
}

namespace corvane::app {

class ResultPage;
class Shell;

// The contact lists of the export menu: e-mail addresses, telephone, fax
// or mobile numbers, or lines of the ExportFormat pattern, from the whole
// result the list shows (every page of it).
class ContactListCommands : public QObject {
    Q_OBJECT

public:
    // Asks for the text file to write; an empty text when the user cancelled.
    using FileAsker = std::function<QString(QWidget* parent)>;

    ContactListCommands(Shell& shell, ResultPage& page, QObject* parent = nullptr);

    void SetFileAsker(FileAsker asker) { askFile_ = std::move(asker); }
    // nullopt writes the pattern list.
    void Export(std::optional<tools::ContactList> list);

private:
    Shell& shell_;
    ResultPage& page_;
    FileAsker askFile_;
};

} // namespace corvane::app
