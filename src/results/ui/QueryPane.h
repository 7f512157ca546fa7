#pragma once

#include "results/QueryCondition.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace corvane::app {

class ResultPage;

// The tab "数据查询": a ticked field with an input becomes a "contains"
// condition, "搜索时间" a range of collection days; "查询(&S)" shows page 1
// of the companies that meet them all.
class QueryPane : public QWidget {
    Q_OBJECT

public:
    QueryPane(ResultPage& page, QWidget* parent = nullptr);

    results::QueryInputs Inputs() const;
    // RunQuery: false when the query was refused (its message was shown).
    bool RunQuery();
    // ClearQuery: empties the inputs; the ticks and the days stay.
    void ClearQuery();

private:
    struct Field {
        QCheckBox* check;
        QLineEdit* input;
        const char* column;
    };
    void AddField(const char* caption, const char* checkName, const char* inputName,
                  const char* column);

    ResultPage& page_;
    std::vector<Field> fields_;
    QCheckBox* chkLoadTime = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
};

} // namespace corvane::app
