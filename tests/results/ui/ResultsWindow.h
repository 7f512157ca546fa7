#pragma once

#include "CompanyFolder.h"
#include "app/MainFrm.h"
#include "app/base/MessageBoxes.h"
#include "results/ui/ResultPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The main window over a data folder the test filled with companies.
namespace corvane::test {

struct ResultsWindow {
    results::test::CompanyFolder folder;
    app::MessageBoxRecorder boxes;
    std::unique_ptr<app::TfrmMain> window;

    // Opens the window on the folder as it stands, `pageSize` rows a page.
    void Open(int pageSize = 200);

    app::ResultPage& Page() const;
    // The engine became current in an engine list: its companies are listed.
    void ChooseEngine(std::int64_t engineId) const;
    // The cells of one column of the rows the list shows.
    QStringList Column(int column) const;
    QString PageLabel() const;
    bool Enabled(const char* buttonName) const;
    void Click(const char* buttonName) const;
    void SelectRows(std::initializer_list<int> lines) const;

    template <typename T> T* Find(const char* objectName) const {
        return window->findChild<T*>(QString::fromLatin1(objectName));
    }
};

// Runs `act` on the modal dialog of type T once it is shown.
template <typename T> void WhenShown(std::function<void(T&)> act);
void WhenModalShown(std::function<void(QWidget&)> act);

template <typename T> void WhenShown(std::function<void(T&)> act) {
    WhenModalShown([act = std::move(act)](QWidget& widget) {
        if (auto* dialog = qobject_cast<T*>(&widget)) {
            act(*dialog);
        }
    });
}

} // namespace corvane::test
