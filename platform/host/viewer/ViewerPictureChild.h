// Work for a picture done in a child process of its own, within a time limit: a render that
// runs too long is stopped by ending the process, which takes all it allocated with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace standin {

constexpr int kDefaultPictureSeconds = 60;
constexpr int kMostPictureSeconds = 86400;

// Runs `work` in a child process and gives the bytes it returned, at most `mostBytes`. The child
// is killed when it has not answered within `seconds` (1 to kMostPictureSeconds), and when this
// process ends. Throws
// HostError: the one the work threw in the child (other exceptions become the damaged-file
// error), or when the time ran out, no child could be started, or it ended without an answer.
std::vector<uint8_t> RunPictureChild(int seconds, size_t mostBytes,
                                     const std::function<std::vector<uint8_t>()>& work);

} // namespace standin
