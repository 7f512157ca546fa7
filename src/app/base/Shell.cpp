/*
 * Delivers a toast; without a presenter its kind, seconds and link are dropped.
 */
#include "app/base/Shell.h"

namespace corvane::app {

void Shell::ShowToast(const Toast& toast) {
    if (toastPresenter_) {
        toastPresenter_(toast);
    } else {
        SetStatus(toast.text.trimmed(), 0);
    }
}

} // namespace corvane::app
