// The five page boxes in their fixed order; the order indexes the box tools, the dialog's box
// list and the box icons.
#pragma once

#include <cstdint>

enum QUIV_BoxType : int32_t {
    QUIV_MediaBoxType = 0,
    QUIV_CropBoxType = 1,
    QUIV_TrimBoxType = 2,
    QUIV_ArtBoxType = 3,
    QUIV_BleedBoxType = 4
};
