// The host's dialog-manager suites: acquired by name and version through the basic suite of the
// AcroViewSweetPea table, kept in one global each (null until acquired, and null again when the
// host does not have the suite), and released again.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "ADMFunctions.h"

#include <cstdint>

class StADMResourceContext;

extern ADMSuite gADMBasicSuite;
extern ADMSuite gADMDialogSuite;
extern ADMSuite gADMItemSuite;
extern ADMSuite gADMListSuite;
extern ADMSuite gADMEntrySuite;
extern ADMSuite gADMImageSuite;
extern ADMSuite gADMDrawerSuite;
extern ADMSuite gADMNotifierSuite;
extern ADMSuite gADMTrackerSuite;
extern ADMSuite gADMHierarchyListSuite;
extern ADMSuite gADMListEntrySuite;
extern ADMSuite gADMWinHostSuite;

// The global of the suite.
ADMSuite& iXCHG_ADMSuiteGlobal(int suite);

// Keeps the plug-in's reference, acquires the twelve suites in order, and replaces the current
// resource context by a new one for the active document and the plug-in module; returns it (the
// framework keeps it), null when memory runs out. Throws the framework's error when the host has
// no AcroViewSweetPea table.
StADMResourceContext* XCHG_ADMAcquireSuites();
// Deletes the current resource context and releases the acquired suites in the same order.
void XCHG_ADMReleaseSuites();

// The 16-bit answer of AcroViewSweetPea selector 5, 0 when that table is not bound.
uint16_t XCHG_SweetPeaSelector5();

#endif
