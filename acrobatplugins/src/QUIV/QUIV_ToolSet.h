// The five box tools, one static object each, built at module load in box order.
#pragma once

#include "QUIV_BoxType.h"
#include "QUIV_Tools.h"

class QUIV_ToolSet {
public:
    // The tool of the box, or null for a value outside the five boxes.
    static QUIV_RectTool* GetTool(QUIV_BoxType box);

    static QUIV_MediaBoxTool sm_mediaBoxTool;
    static QUIV_CropBoxTool sm_cropBoxTool;
    static QUIV_TrimBoxTool sm_trimBoxTool;
    static QUIV_ArtBoxTool sm_artBoxTool;
    static QUIV_BleedBoxTool sm_bleedBoxTool;
};
