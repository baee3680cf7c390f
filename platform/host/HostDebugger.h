// The stand-in viewer's debugger window. The viewer offers the debugger-window table only when
// a setting asks for it; the texts that the plug-in writes through it are kept in order.
#pragma once

#include "HostDebuggerWindow.h"
#include "HostTableRegistry.h"

#include <string>
#include <vector>

namespace standin {

class HostDebugger {
public:
    HostDebugger() = default;
    HostDebugger(const HostDebugger&) = delete;
    HostDebugger& operator=(const HostDebugger&) = delete;

    // Grants the table under the name (one of the two names a plug-in may ask for) and
    // withdraws it under the other.
    void Offer(HostTableRegistry& tables, const std::string& name = kDebuggerWindowTableName);
    // Neither name is granted.
    void Withdraw(HostTableRegistry& tables);

    void Write(const char* text) { m_texts.emplace_back(text ? text : ""); }
    // Each text as the plug-in wrote it, in order.
    const std::vector<std::string>& Texts() const { return m_texts; }
    // The texts joined.
    std::string Text() const;
    void Clear() { m_texts.clear(); }

private:
    std::vector<std::string> m_texts;
};

} // namespace standin
