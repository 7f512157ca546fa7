#pragma once

#include "shell/PowerActions.h"

#include <vector>

namespace corvane::test {

// Power actions that only note what was asked: tests never power anything off.
class RecordingPowerActions : public shell::PowerActions {
public:
    bool Perform(shell::PowerAction action) override {
        performed.push_back(action);
        return answer;
    }

    std::vector<shell::PowerAction> performed;
    bool answer = true; // what the "system" replies
};

} // namespace corvane::test
