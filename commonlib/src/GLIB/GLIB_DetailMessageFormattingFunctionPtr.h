// A value holding the detail-message formatter: a function of the exception code and the detail
// parameters that gives the "localized" text of an exception.
#pragma once

#include "GLIB_String.h"

#include <cstdint>

class GLIB_DetailMessageFormattingFunctionPtr {
public:
    using Function = GLIB_WString (*)(uint32_t code, const GLIB_WStringVector& params);

    GLIB_DetailMessageFormattingFunctionPtr(Function function = nullptr) : m_function(function) {}

    GLIB_WString operator()(uint32_t code, const GLIB_WStringVector& params) const {
        return m_function(code, params);
    }

    Function Get() const { return m_function; }
    bool IsNull() const { return m_function == nullptr; }

private:
    Function m_function;
};

inline bool operator==(GLIB_DetailMessageFormattingFunctionPtr left,
                       GLIB_DetailMessageFormattingFunctionPtr right) {
    return left.Get() == right.Get();
}

inline bool operator!=(GLIB_DetailMessageFormattingFunctionPtr left,
                       GLIB_DetailMessageFormattingFunctionPtr right) {
    return !(left == right);
}
