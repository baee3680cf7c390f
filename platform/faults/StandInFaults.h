// Fault injection for the platform stand-ins: a test arms a named call to fail once with a
// chosen error, and the stand-in's body of that call asks whether it must fail.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// The next call of functionName fails with error (a platform error code such as -43 or 5).
void FailNextCall(const std::string& functionName, int32_t error);

// The next `count` calls of functionName fail with error.
void FailCalls(const std::string& functionName, int32_t error, int count);

// The call of functionName after the next `passing` ones fails with error; the failures armed
// before for that function stay armed.
void FailCallAfter(const std::string& functionName, int32_t error, int passing);

// Called by a stand-in at the start of functionName: true, with the armed error, when this call
// must fail. Every call of an armed function counts; the arming ends with its last failure.
bool ShouldFail(const char* functionName, int32_t* error);

// False when no failure is armed: a cheap test before a call names itself.
bool AnyFaultArmed();

// The next call of functionName moves at most `bytes` bytes and reports success, as a device
// that takes less than it was given does.
void ShortenNextCall(const std::string& functionName, uint32_t bytes);

// Called by a stand-in that moves bytes: true, with the limit, when this call is shortened; the
// arming is used up.
bool ShouldShorten(const char* functionName, uint32_t* bytes);

// Disarms every pending failure and shortening.
void ClearFaults();

} // namespace standin
