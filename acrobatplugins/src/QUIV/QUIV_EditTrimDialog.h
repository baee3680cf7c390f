// The "Trim Box" dialog: a box-edit dialog fixed on the TrimBox and the offsets layout.
#pragma once

#include "QUIV_EditDialog.h"

class QUIV_EditTrimDialog : public QUIV_EditDialog {};
