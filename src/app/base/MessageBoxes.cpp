/*
 * Routes the four box functions through Show, which either opens a modal QMessageBox or hands the
 * kind and text to the current recorder. Recorders form a stack through previous_, so they must be
 * destroyed in the reverse order of their creation.
 */
#include "app/base/MessageBoxes.h"

#include <QMessageBox>

namespace corvane::app {
namespace {

MessageBoxRecorder* recorder = nullptr;

bool Show(QWidget* parent, BoxKind kind, const QString& text) {
    if (recorder != nullptr) {
        return recorder->Record(kind, text);
    }
    const QString title = QString::fromUtf8(kProductTitle);
    switch (kind) {
    case BoxKind::Info:
        QMessageBox::information(parent, title, text);
        return true;
    case BoxKind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case BoxKind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case BoxKind::Question:
        // Closing the box without choosing Yes counts as No.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    return false;
}

} // namespace

void InfoBox(QWidget* parent, const QString& text) {
    Show(parent, BoxKind::Info, text);
}

void WarnBox(QWidget* parent, const QString& text) {
    Show(parent, BoxKind::Warning, text);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    return Show(parent, BoxKind::Question, text);
}

void ErrorBox(QWidget* parent, const QString& text) {
    Show(parent, BoxKind::Error, text);
}

MessageBoxRecorder::MessageBoxRecorder() : previous_(recorder) {
    recorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder() {
    recorder = previous_;
}

bool MessageBoxRecorder::Record(BoxKind kind, const QString& text) {
    texts_.append(text);
    if (kind != BoxKind::Question) {
        return true;
    }
    // With one queued yes, the first question returns true and the next returns false. Other kinds
    // return earlier and use up no answer.
    if (answers_.empty()) {
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

} // namespace corvane::app
