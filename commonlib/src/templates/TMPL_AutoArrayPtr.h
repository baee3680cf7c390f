// Single owner of one heap array, destroyed with the array delete.
#pragma once

template <class T>
class TMPL_AutoArrayPtr {
public:
    // Owns p when it is not null.
    explicit TMPL_AutoArrayPtr(T* p = nullptr) : m_owns(p != nullptr), m_pointer(p) {}
    ~TMPL_AutoArrayPtr() {
        if (m_owns && m_pointer != nullptr) {
            delete[] m_pointer;
        }
    }
    // One owner only: a copy would delete the array twice.
    TMPL_AutoArrayPtr(const TMPL_AutoArrayPtr&) = delete;
    TMPL_AutoArrayPtr& operator=(const TMPL_AutoArrayPtr&) = delete;

    T* Get() const { return m_pointer; }
    // Unchecked.
    T& operator[](int index) const { return m_pointer[index]; }

private:
    bool m_owns;
    T* m_pointer;
};
