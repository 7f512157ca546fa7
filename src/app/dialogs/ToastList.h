#pragma once

#include <QList>
#include <QPointer>

#include <mutex>

namespace corvane::app {

class TMsgForm;

// Every toast on screen, process-wide and lock-protected: a toast adds itself
// when shown and removes itself when it has slid out; the rest close with it.
class ToastList {
public:
    static void Add(TMsgForm* toast);
    static void Remove(TMsgForm* toast);
    static QList<TMsgForm*> Open();
    // Closes every toast still open (program end).
    static void CloseAll();

private:
    static std::mutex mutex_;
    static QList<QPointer<TMsgForm>> toasts_;
};

} // namespace corvane::app
