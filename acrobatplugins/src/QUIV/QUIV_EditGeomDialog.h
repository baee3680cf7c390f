// The "Page Geometry" dialog: a box-edit dialog in which the user also picks the box and the
// field layout.
#pragma once

#include "QUIV_EditDialog.h"

class QUIV_EditGeomDialog : public QUIV_EditDialog {
public:
    QUIV_EditGeomDialog();
    ~QUIV_EditGeomDialog() override;

    void Initialize() override;
    void DoAction(int item, int flags) override;
    // The picture goes with the window that shows it.
    void DestroyPlatformThing(void* platformThing) override;

    void SetCoords(QUIV_CoordsType layout);
    void SetRegion(QUIV_BoxType box);

private:
    void ShowBoxPicture();

    // The picture shown in the picture item, owned while the window lives.
    void* m_picture;
};
