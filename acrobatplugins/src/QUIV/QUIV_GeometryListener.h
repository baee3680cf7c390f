// What the box tools tell about a box while it is dragged and when it is committed.
#pragma once

#include "HostTypes.h"
#include "QUIV_BoxType.h"

class QUIV_GeometryListener {
public:
    virtual ~QUIV_GeometryListener() = default;

    // box is in page space; which names the box it belongs to.
    virtual void SetBox(const ASFixedRect& box, QUIV_BoxType which) = 0;
};
