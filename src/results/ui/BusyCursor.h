#pragma once

// The hourglass while a scope lasts, restored however the scope is left.
namespace corvane::app {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace corvane::app
