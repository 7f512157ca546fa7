#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The "导出字段：" choices of the export dialog and the field chooser.
// Captions are UTF-8.
namespace corvane::tools {

// "全部字段": every column of cominfo.
inline constexpr std::string_view kAllFields = "全部字段";

// The fixed entries of the field list: 全部字段, 公司名称, 联系电话, 手机号码,
// 传真号码, 邮件地址.
std::span<const std::string_view> FixedFieldEntries();

// The thirteen captions of the field chooser, in its order.
std::span<const std::string_view> ChooserCaptions();

// The cominfo columns of a field entry: all for "全部字段"; otherwise the
// captions are replaced by their columns in the table's order (so 邮件地址
// becomes email before 地址 is looked for) and the comma-separated result is
// taken word by word, blanks around words ignored. Plain column names are
// accepted as they are; a column named twice is taken once. Throws
// ToolsError for a word that names no column.
std::vector<std::string> ExportColumns(std::string_view fieldsUtf8);

// The field chooser: captions picked from the left list into the right one.
class FieldChooser {
public:
    // Moves each caption of the comma-separated preset to the right, in order.
    explicit FieldChooser(std::string_view presetUtf8 = {});

    const std::vector<std::string>& Available() const { return left_; }
    const std::vector<std::string>& Chosen() const { return right_; }

    // ">": the left item to the end of the right list. "<": back.
    void Choose(std::size_t leftIndex);
    void Unchoose(std::size_t rightIndex);
    // The arrows: the chosen caption one place up (delta -1) or down (+1).
    void MoveChosen(std::size_t rightIndex, int delta);
    // ">>" and "<<".
    void ChooseAll();
    void UnchooseAll();

    // The chosen captions joined by ",".
    std::string Joined() const;

private:
    std::vector<std::string> left_;
    std::vector<std::string> right_;
};

} // namespace corvane::tools
