#pragma once

#include <QString>
#include <QStringList>

#include <deque>

class QWidget;

// The program's message boxes, each captioned with the product title. Tests
// answer them in advance with a MessageBoxRecorder instead of clicking.
namespace corvane::app {

inline constexpr char kProductTitle[] = "Corvane";

enum class BoxKind { Info, Warning, Question, Error };

void InfoBox(QWidget* parent, const QString& text);
void WarnBox(QWidget* parent, const QString& text);
// Yes and No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);
// An error the user must see (a failed start-up, a failed save).
void ErrorBox(QWidget* parent, const QString& text);

// While one exists, boxes are not shown: their texts are recorded and
// questions take the queued answers (No when none is queued). Main thread only.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void AnswerNext(bool yes) { answers_.push_back(yes); }
    const QStringList& Texts() const { return texts_; }
    bool Shown(const QString& text) const { return texts_.contains(text); }
    void Clear() { texts_.clear(); }

    // Used by the boxes.
    bool Record(BoxKind kind, const QString& text);

private:
    MessageBoxRecorder* previous_;
    std::deque<bool> answers_;
    QStringList texts_;
};

} // namespace corvane::app
