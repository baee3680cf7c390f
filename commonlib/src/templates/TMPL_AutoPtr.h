// Single owner of one heap object, destroyed with the single-object delete.
#pragma once

template <class T>
class TMPL_AutoPtr {
public:
    // Owns p when it is not null.
    explicit TMPL_AutoPtr(T* p = nullptr) : m_owns(p != nullptr), m_pointer(p) {}
    ~TMPL_AutoPtr() {
        if (m_owns && m_pointer != nullptr) {
            delete m_pointer;
        }
    }
    // One owner only: a copy would delete the object twice.
    TMPL_AutoPtr(const TMPL_AutoPtr&) = delete;
    TMPL_AutoPtr& operator=(const TMPL_AutoPtr&) = delete;

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    bool IsNull() const { return m_pointer == nullptr; }

    // Gives up ownership; the pointer is still held.
    T* Release() {
        m_owns = false;
        return m_pointer;
    }

    // Holds q, owned when not null; the old object is deleted when it was owned and is not q.
    T* Reset(T* q) {
        T* old = m_pointer;
        const bool ownedOld = m_owns;
        m_pointer = q;
        m_owns = q != nullptr;
        if (ownedOld && old != nullptr && old != q) {
            delete old;
        }
        return q;
    }

private:
    bool m_owns;
    T* m_pointer;
};
