#pragma once

namespace vornak::window {

// The busy mouse pointer of a log load. Restore() may be called any number of
// times; the destructor restores too, so no way out of a load leaves it busy.
class BusyPointer {
public:
    BusyPointer() = default;
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer() { Restore(); }

    void Show();
    void Restore();

private:
    bool shown_ = false;
};

} // namespace vornak::window
