#pragma once

#include <stdexcept>

namespace corvane::tools {

// A refused or failed export or clean-up. The message is UTF-8 and is the
// system's own text where there is one ("数据导出操作失败，请检查该文件是否正在使用中").
class ToolsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user stopped the operation (the progress callback returned false);
// whatever it had changed is rolled back and no file is left behind.
class OperationStopped : public ToolsError {
public:
    OperationStopped() : ToolsError("操作已取消") {}
};

} // namespace corvane::tools
