#include "MainWindowFixture.h"

namespace corvane::test {

bool MainWindowFixture::Start() {
    window = app::TfrmMain::Create(data);
    if (!window) {
        return false;
    }
    window->resize(1000, 700);
    window->show();
    return true;
}

bool MainWindowFixture::Close() {
    return window->close();
}

} // namespace corvane::test
