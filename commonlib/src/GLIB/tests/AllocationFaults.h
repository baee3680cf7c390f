// Test fixture that makes the standard allocation of this test program fail on demand, by
// replacing the global operator new. Allocations are counted from the moment of arming.
#pragma once

#include <cstddef>
#include <vector>

namespace allocation_faults {

// While it lives, allocations number `index` to `index + count - 1` (0-based, counted from its
// construction) throw std::bad_alloc.
class FailAllocations {
public:
    explicit FailAllocations(int index, int count = 1);
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;
};

// While it lives, the sizes of the allocations made are recorded in order.
class RecordAllocations {
public:
    RecordAllocations();
    ~RecordAllocations();
    RecordAllocations(const RecordAllocations&) = delete;
    RecordAllocations& operator=(const RecordAllocations&) = delete;

    std::vector<std::size_t> Sizes() const;
};

// The position of the first recorded allocation of `size` after position `after`; -1 when none.
int IndexOfSize(const std::vector<std::size_t>& sizes, std::size_t size, int after = -1);

} // namespace allocation_faults
