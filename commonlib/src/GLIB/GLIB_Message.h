// Base of every broadcast message.
#pragma once

#include "GLIB_String.h"

class GLIB_Message {
public:
    virtual ~GLIB_Message() = default;
    // The message's name.
    virtual GLIB_String AsString() const = 0;
};
