#pragma once

#include "app/base/MessageBoxes.h"
#include "engines/ui/AuthoringContext.h"
#include "store/DataStore.h"
#include "store/Settings.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// What the authoring window tests start from: a fresh data folder with its
// settings, and message boxes answered in advance.
namespace corvane::engines::ui::test {

class AuthoringFixture {
public:
    AuthoringFixture();

    store::DataStore& Store() { return *store_; }
    store::Database& Main() { return store_->Main(); }
    AuthoringContext Context(bool debugMode = false) { return {*store_, settings_, debugMode}; }
    app::MessageBoxRecorder& Boxes() { return boxes_; }

private:
    corvane::test::TempDir dir_;
    std::unique_ptr<store::DataStore> store_;
    store::Settings settings_;
    app::MessageBoxRecorder boxes_;
};

// Runs `step` on the next modal window of type T as soon as it shows (the
// caller then opens it with exec()). A window the step left open (a check in
// it failed half-way) is closed, so a failure never hangs the test.
template <typename T> void OnModal(std::function<void(T&)> step) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            QPointer<T> open(window);
            step(*window);
            if (open && open->isVisible()) {
                open->close();
            }
        }
    });
    timer->start(10);
}

// The named child of a window; a failed lookup throws, so a renamed control
// fails the test with its name.
template <typename T> T& Child(const QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *child;
}

} // namespace corvane::engines::ui::test
