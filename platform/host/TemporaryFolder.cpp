/*
 * Creates a fresh folder under the system temporary folder and removes it, with everything in it,
 * on destruction.
 */
#include "TemporaryFolder.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace standin {

TemporaryFolder::TemporaryFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            base / ("standin-" + std::to_string(random()) + "-" + std::to_string(counter++));
        // create_directory gives false when the name already exists, so a clash tries another
        // name; 100 clashes throw.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace standin
