/*
 * Asks for file names with Qt's dialogs or, while a FileDialogRecorder exists, takes the answers
 * from its queue and shows nothing.
 */
#include "app/base/FileDialogs.h"

#include <QFileDialog>

namespace corvane::app {
namespace {

FileDialogRecorder* recorder = nullptr;

} // namespace

QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter) {
    if (recorder != nullptr) {
        return recorder->Answer({});
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString AskSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                    const QString& filter) {
    if (recorder != nullptr) {
        return recorder->Answer(proposed);
    }
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

FileDialogRecorder::FileDialogRecorder() : previous_(recorder) {
    // Recorders nest: each remembers the one before it and its destructor puts that one back, so
    // they must end in reverse order of creation.
    recorder = this;
}

FileDialogRecorder::~FileDialogRecorder() {
    recorder = previous_;
}

QString FileDialogRecorder::Answer(const QString& proposed) {
    // Kept even when no answer is queued; AskOpenFile passes an empty text, which replaces an
    // earlier proposal.
    lastProposed_ = proposed;
    if (answers_.empty()) {
        return {};
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace corvane::app
