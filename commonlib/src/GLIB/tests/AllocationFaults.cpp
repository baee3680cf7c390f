/*
 * Replaces the global operator new and delete of the test program, so every allocation passes
 * through ShouldFail. ShouldFail can record the size and can throw std::bad_alloc for a numbered
 * range. FailAllocations and RecordAllocations switch the file-scope state on for as long as each
 * of them lives.
 */
#include "AllocationFaults.h"

#include <cstdlib>
#include <new>

namespace allocation_faults {
namespace {

bool failing = false;
int failFrom = 0;
int failUntil = 0;
int counted = 0;

bool recording = false;
const int recordCapacity = 1024;
std::size_t recordedSizes[recordCapacity];
int recordedCount = 0;

// Sizes are recorded whether or not failing is on; once 1024 have been recorded, further sizes are
// dropped.
bool ShouldFail(std::size_t size) {
    if (recording && recordedCount < recordCapacity) {
        recordedSizes[recordedCount++] = size;
    }
    if (!failing) {
        return false;
    }
    // The count moves only while failing is on, so with FailAllocations(2, 1) allocations 0 and 1
    // succeed, 2 throws and later ones succeed.
    const int index = counted++;
    return index >= failFrom && index < failUntil;
}

} // namespace

FailAllocations::FailAllocations(int index, int count) {
    counted = 0;
    failFrom = index;
    failUntil = index + count;
    failing = true;
}

FailAllocations::~FailAllocations() {
    failing = false;
}

RecordAllocations::RecordAllocations() {
    recordedCount = 0;
    recording = true;
}

RecordAllocations::~RecordAllocations() {
    recording = false;
}

std::vector<std::size_t> RecordAllocations::Sizes() const {
    const bool wasRecording = recording;
    // Building the vector allocates through this operator new, so recording pauses to keep that
    // allocation out of the list.
    recording = false;
    std::vector<std::size_t> sizes(recordedSizes, recordedSizes + recordedCount);
    recording = wasRecording;
    return sizes;
}

int IndexOfSize(const std::vector<std::size_t>& sizes, std::size_t size, int after) {
    for (std::size_t index = static_cast<std::size_t>(after + 1); index < sizes.size(); ++index) {
        if (sizes[index] == size) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace allocation_faults

void* operator new(std::size_t size) {
    if (allocation_faults::ShouldFail(size)) {
        throw std::bad_alloc();
    }
    // A zero-byte request still takes one byte, so it yields a distinct, non-null block.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
