/*
 * Holds one process-wide list of guarded pointers under a single mutex.
 */
#include "app/dialogs/ToastList.h"

#include "app/dialogs/TMsgForm.h"

namespace corvane::app {

std::mutex ToastList::mutex_;
QList<QPointer<TMsgForm>> ToastList::toasts_;

void ToastList::Add(TMsgForm* toast) {
    const std::lock_guard lock(mutex_);
    toasts_.append(toast);
}

void ToastList::Remove(TMsgForm* toast) {
    const std::lock_guard lock(mutex_);
    // Entries whose toast was destroyed elsewhere have turned null and go in the same pass.
    toasts_.removeIf([toast](const QPointer<TMsgForm>& open) { return open == toast || !open; });
}

QList<TMsgForm*> ToastList::Open() {
    const std::lock_guard lock(mutex_);
    QList<TMsgForm*> open;
    for (const QPointer<TMsgForm>& toast : toasts_) {
        if (toast) {
            open.append(toast);
        }
    }
    return open;
}

void ToastList::CloseAll() {
    // Walks the copy from Open, so the mutex is free during each delete and a destructor may call
    // Remove.
    for (TMsgForm* toast : Open()) {
        delete toast;
    }
}

} // namespace corvane::app
