#include "PDFL_CallbackBarrier.h"

void iPDFL_RestoreBarrierFrame(void* frame) {
    throw iPDFL_BarrierUnwind{frame};
}
