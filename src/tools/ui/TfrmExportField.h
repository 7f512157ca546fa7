#pragma once

#include "tools/ExportFields.h"

#include <QDialog>

class QListWidget;

namespace corvane::app {

// The field chooser "自定义导出字段": captions moved from "字段列表：" to
// "您选择的字段：", in the order they are to be exported.
class TfrmExportField : public QDialog {
    Q_OBJECT

public:
    // `preset`: a comma-separated caption list chosen before.
    explicit TfrmExportField(const QString& preset, QWidget* parent = nullptr);

    // The chosen captions joined by ",".
    QString Fields() const;
    void accept() override;

    void Choose();
    void Unchoose();
    void ChooseAll();
    void UnchooseAll();
    void Move(int delta);

private:
    QPushButton* AddButton(const char* caption, const char* hint, const char* objectName);
    void ShowLists(int leftRow, int rightRow);

    tools::FieldChooser chooser_;
    QListWidget* lstFields = nullptr;
    QListWidget* lstChosen = nullptr;
};

} // namespace corvane::app
