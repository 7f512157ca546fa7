#pragma once

#include <QString>

#include <deque>

class QWidget;

// File dialogs of the forms. Tests answer them in advance with a
// FileDialogRecorder instead of clicking.
namespace corvane::app {

// The chosen file, or an empty text when the user cancelled; the dialog
// opens in `folder`.
QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter);
// Asks before overwriting; `proposed` is the suggested file name.
QString AskSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                    const QString& filter);

// The filter of engine files.
inline constexpr char kEngineFileFilter[] = "搜索引擎文件(*.cpt)";

// While one exists, dialogs are not shown: each takes the next queued
// answer (an empty text, as after a cancel, when none is queued) and the
// proposed names are kept. Main thread only.
class FileDialogRecorder {
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void AnswerNext(const QString& file) { answers_.push_back(file); }
    const QString& LastProposed() const { return lastProposed_; }

    // Used by the dialogs.
    QString Answer(const QString& proposed);

private:
    FileDialogRecorder* previous_;
    std::deque<QString> answers_;
    QString lastProposed_;
};

} // namespace corvane::app
