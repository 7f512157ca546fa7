/*
 * Counts finished records; a false answer from the callback becomes an OperationStopped exception.
 */
#include "tools/ProgressStepper.h"
#include "tools/ToolsError.h"

namespace corvane::tools {

void ProgressStepper::Step() {
    ++done_;
    if (progress_ && !progress_("", done_, total_)) {
        throw OperationStopped();
    }
}

} // namespace corvane::tools
