// The filters' test harness (tools, temporary folders, qpdf helpers), built into these tests too.
#include "../../filters/tests/FILT_TestHarness.cpp"
