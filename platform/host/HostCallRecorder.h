// The calls that the stand-in viewer received through its tables, in order, once switched on:
// the record is off by default, since it grows with every call.
#pragma once

#include "HostTables.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

struct HostCall {
    std::string table;
    HostSelector selector;
    // Every argument as words: integers sign-extended, pointers as addresses, a Cos object as
    // its two words, a rectangle as its four fields in field order.
    std::vector<uint64_t> words;
    // The text of the first text argument, if any.
    std::string text;
};

class HostCallRecorder {
public:
    void SwitchOn() { m_on = true; }
    bool IsOn() const { return m_on; }
    void Record(HostCall call) {
        if (m_on) {
            m_calls.push_back(std::move(call));
        }
    }
    // Throws std::logic_error while the record is off, so that no reader sees an empty record
    // that was never kept.
    const std::vector<HostCall>& Calls() const {
        if (!m_on) {
            throw std::logic_error("the host's call record is off");
        }
        return m_calls;
    }
    void Clear() { m_calls.clear(); }

private:
    bool m_on = false;
    std::vector<HostCall> m_calls;
};

} // namespace standin
