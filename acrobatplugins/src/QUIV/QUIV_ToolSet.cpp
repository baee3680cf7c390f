/*
 * Defines the five static box tools and maps each box type to its tool, so callers reach a tool by
 * box value.
 */
#include "QUIV_ToolSet.h"

// Built in this order at load, destroyed in the reverse order at unload.
QUIV_MediaBoxTool QUIV_ToolSet::sm_mediaBoxTool;
QUIV_CropBoxTool QUIV_ToolSet::sm_cropBoxTool;
QUIV_TrimBoxTool QUIV_ToolSet::sm_trimBoxTool;
QUIV_ArtBoxTool QUIV_ToolSet::sm_artBoxTool;
QUIV_BleedBoxTool QUIV_ToolSet::sm_bleedBoxTool;

// The pointer is to a static object: callers never own or free it, and it lives until unload.
QUIV_RectTool* QUIV_ToolSet::GetTool(QUIV_BoxType box) {
    switch (box) {
    case QUIV_MediaBoxType:
        return &sm_mediaBoxTool;
    case QUIV_CropBoxType:
        return &sm_cropBoxTool;
    case QUIV_TrimBoxType:
        return &sm_trimBoxTool;
    case QUIV_ArtBoxType:
        return &sm_artBoxTool;
    case QUIV_BleedBoxType:
        return &sm_bleedBoxTool;
    default:
        return nullptr;
    }
}
