// The allocation-failure fixture of the foundation tests, built into this program too.
#include "../../GLIB/tests/AllocationFaults.cpp"
