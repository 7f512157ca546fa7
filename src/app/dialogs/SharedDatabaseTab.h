#pragma once

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace corvane::app {

class Secrets;

// The options tab "共享数据库": the URL of the team's PostgreSQL database
// (kept in db.conf of the data folder), its password (kept in the keyring,
// never in a file) and a connection test that runs off the window's thread.
// What is saved takes effect at the next start.
class SharedDatabaseTab : public QWidget {
    Q_OBJECT

public:
    SharedDatabaseTab(std::filesystem::path dataFolder, Secrets& secrets,
                      QWidget* parent = nullptr);
    ~SharedDatabaseTab() override;

    // Writes db.conf and keeps a typed password; why it could not (the
    // fields are left for the user to correct), empty when it was saved.
    QString Save();

private:
    std::string Url() const;
    // The typed password, else the keyring's for the URL.
    std::string Password() const;
    void TestConnection();
    void ConnectionChecked();

    std::filesystem::path dataFolder_;
    Secrets& secrets_;
    std::unique_ptr<QThread> check_;
    std::string checkProblem_; // written by the check's thread until it ends

    QLineEdit* edtDatabaseUrl = nullptr;
    QLineEdit* edtDatabasePassword = nullptr;
    QPushButton* btnTestConnection = nullptr;
    QLabel* lblConnectionResult = nullptr;
};

} // namespace corvane::app
