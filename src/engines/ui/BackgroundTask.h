#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <thread>

namespace corvane::engines::ui {

// One piece of work (downloads, a wizard run) off the GUI thread, its result
// handed back on the GUI thread. The window stays responsive; the work must
// not touch widgets. Destroying the task waits for the work to end.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~BackgroundTask() override;

    bool Busy() const { return busy_; }

    // Runs work on a thread, then done(result) on the GUI thread. Refused
    // (false) while an earlier run is busy.
    template <typename Result>
    bool Run(std::function<Result()> work, std::function<void(Result)> done) {
        return Start([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            Post([done = std::move(done), result] { done(std::move(*result)); });
        });
    }

    // Runs step on the GUI thread and waits for it (for a question the work
    // must ask the user). Call it from the work only.
    void OnGuiThread(const std::function<void()>& step);

Q_SIGNALS:
    void BusyChanged(bool busy);

private:
    bool Start(std::function<void()> body);
    void Post(std::function<void()> step);
    void Join();

    std::thread thread_;
    bool busy_ = false;
};

} // namespace corvane::engines::ui
