// Holds an acquired page and releases it when the holder goes out of scope.
#pragma once

#include "HostTypes.h"

class XCHG_AutoPDPage {
public:
    XCHG_AutoPDPage() = default;
    ~XCHG_AutoPDPage();
    XCHG_AutoPDPage(const XCHG_AutoPDPage&) = delete;
    XCHG_AutoPDPage& operator=(const XCHG_AutoPDPage&) = delete;

    // Releases the page held before, then holds page.
    XCHG_AutoPDPage& operator=(PDPage* page);
    PDPage* Get() const { return m_page; }
    operator PDPage*() const { return m_page; }

private:
    PDPage* m_page = nullptr;
};
