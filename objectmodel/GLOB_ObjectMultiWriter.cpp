/*
 * Defines the multi-writer's one static member, ALL_STREAMS_INDEX, set to -1.
 */
#include "GLOB_ObjectMultiWriter.h"

int GLOB_ObjectMultiWriter::ALL_STREAMS_INDEX = -1;
