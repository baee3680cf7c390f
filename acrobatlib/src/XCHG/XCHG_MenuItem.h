// A menu item bound to three member functions of an object (not owned). A null member leaves
// that step to the base's default: the alert, enabled, not marked.
#pragma once

#include "XCHG_AVMenuItemObj.h"

#include "HostTypes.h"

template <class T>
class XCHG_MenuItem : public XCHG_AVMenuItemObj {
public:
    using ExecuteMember = void (T::*)();
    using ComputeMember = ASBool (T::*)();

    XCHG_MenuItem(T* object, ExecuteMember execute, ComputeMember computeEnabled,
                  ComputeMember computeMarked)
        : m_object(object), m_execute(execute), m_computeEnabled(computeEnabled),
          m_computeMarked(computeMarked) {}

    bool ComputeEnabled() const override {
        return m_computeEnabled ? (m_object->*m_computeEnabled)() != 0
                                : XCHG_AVMenuItemObj::ComputeEnabled();
    }

    bool ComputeMarked() const override {
        return m_computeMarked ? (m_object->*m_computeMarked)() != 0
                               : XCHG_AVMenuItemObj::ComputeMarked();
    }

    void Execute() override {
        if (m_execute) {
            (m_object->*m_execute)();
        } else {
            XCHG_AVMenuItemObj::Execute();
        }
    }

private:
    T* m_object;
    ExecuteMember m_execute;
    ComputeMember m_computeEnabled;
    ComputeMember m_computeMarked;
};
