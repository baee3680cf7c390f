// Readers of the DCT encoder's sampling factors, quantisation tables and Huffman tables. Every
// shape or range that the DCT records or libjpeg would not take is refused with 1151010.
#pragma once

#include "FILT_DCTBase.h"

class GLOB_Name;
class GLOB_Object;

void iGLOB_ParseDCTSamples(const GLOB_Object& params, const GLOB_Name& key, int colors,
                           int* values);
void iGLOB_ParseDCTQuantTables(GLOB_Object tableEntry, int colors, int* map,
                               FILT_DCTBase::QuantTableStruct* tables, int* tableCount);
// Table class 0 reads the DC tables, 1 the AC tables.
void iGLOB_ParseDCTHuffTables(GLOB_Object tableEntry, int colors, int tableClass, int* map,
                              FILT_DCTBase::HuffTable* tables, int* tableCount);
