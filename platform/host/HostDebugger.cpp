/*
 * Backs the debugger-window table with one output function, installed under both table names, that
 * records each call with the host and appends its text to the debugger's log. Offering grants only
 * the chosen name.
 */
#include "HostDebugger.h"

#include "HostFunctionSets.h"
#include "StandinHost.h"

namespace standin {
namespace {

const char* const kTableNames[] = {kDebuggerWindowTableName, kDebugWindowTableName};
// The table has to reach the output selector, so its length is one past it.
constexpr int kTableLength = kSelDebuggerWindowOutput + 1;

void Output(const char* text) {
    Host& host = Host::Current();
    host.RecordCall(HostCall{kDebuggerWindowTableName,
                             kSelDebuggerWindowOutput,
                             {reinterpret_cast<uintptr_t>(text)},
                             text ? text : ""});
    host.Debugger().Write(text);
}

} // namespace

void HostDebugger::Offer(HostTableRegistry& tables, const std::string& name) {
    // Withdrawing both names first leaves only the offered one granted.
    Withdraw(tables);
    tables.Offer(name, kDebuggerWindowTableVersion, kTableLength);
}

void HostDebugger::Withdraw(HostTableRegistry& tables) {
    for (const char* name : kTableNames) {
        tables.Withdraw(name, kDebuggerWindowTableVersion);
    }
}

std::string HostDebugger::Text() const {
    std::string text;
    for (const std::string& part : m_texts) {
        text += part;
    }
    return text;
}

void InstallDebuggerFunctions(HostTableRegistry& tables) {
    const DebuggerWindowOutputProc output = &Output;
    for (const char* name : kTableNames) {
        tables.Install(name, kSelDebuggerWindowOutput, reinterpret_cast<HostEntry>(output));
    }
}

} // namespace standin
