// Preloaded into the viewer by the tests of the sanitizer builds: ends the process in the report
// that SANITIZER_REPORT_AT_EXIT names (double-free, leak or undefined), after the viewer's own run.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

void* volatile g_block;
volatile int g_largest = INT_MAX;
volatile int g_one = 1;

static int Chosen(const char* report) {
    const char* chosen = getenv("SANITIZER_REPORT_AT_EXIT");
    return chosen != NULL && strcmp(chosen, report) == 0;
}

__attribute__((destructor)) static void ReportAtExit(void) {
    if (Chosen("double-free")) {
        g_block = malloc(64);
        free(g_block);
        free(g_block);
    } else if (Chosen("leak")) {
        g_block = malloc(64);
        g_block = NULL;
    } else if (Chosen("undefined")) {
        g_largest = g_largest + g_one;
    }
}
