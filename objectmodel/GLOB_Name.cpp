/*
 * Orders names by their raw bytes and writes a name's text to a stream.
 */
#include "GLOB_Name.h"

#include <algorithm>
#include <cstring>

bool GLOB_Name::operator<(const GLOB_Name& other) const {
    // memcmp compares unsigned bytes whatever the signedness of char.
    const std::size_t common = std::min(m_text.size(), other.m_text.size());
    const int order = std::memcmp(m_text.data(), other.m_text.data(), common);
    // When one name is a prefix of the other, the shorter sorts first: "Ab" comes before "Abc".
    return order != 0 ? order < 0 : m_text.size() < other.m_text.size();
}

std::ostream& operator<<(std::ostream& stream, const GLOB_Name& name) {
    if (!name.Text().empty()) {
        stream << name.Text();
    }
    return stream;
}
