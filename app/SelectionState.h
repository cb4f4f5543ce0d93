#pragma once

#include <cstdint>

// App-wide state of the secondary menu: its picker's selected position plus 1 (1 for the first list), sent as
// the list number of the record list. 0 until the secondary menu has been shown; not persisted. Read and
// written on the UI thread only.
class SelectionState {
public:
    SelectionState() = delete;

    static inline std::int32_t Number = 0;
};
