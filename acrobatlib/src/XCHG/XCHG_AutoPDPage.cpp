/*
 * Holds one acquired page and releases it when the holder is destroyed or given another page; the
 * destructor clears the member before the release call.
 */
#include "XCHG_AutoPDPage.h"

#include "PDFL_NoThrowHostCall.h"
#include "PDFL_PDCalls.h"

XCHG_AutoPDPage::~XCHG_AutoPDPage() {
    if (m_page) {
        PDPage* page = m_page;
        m_page = nullptr;
        PDFL_NoThrowHostCall("PDPageRelease", [page] { PDFL_PDPageRelease(page); });
    }
}

XCHG_AutoPDPage& XCHG_AutoPDPage::operator=(PDPage* page) {
    if (m_page) {
        PDFL_PDPageRelease(m_page);
    }
    m_page = page;
    return *this;
}
