/*
 * Extends the box-edit dialog with two pop-up lists, one picking which of the five page boxes is
 * edited and one switching the fields between offsets and coordinates. Picking a box reloads it
 * from the current page, swaps the picture, makes that box's sub-tool current in the owning tool
 * and redraws every document. Switching layout keeps the box the fields describe, relabels the
 * four fields and rewrites them. The picture icon is owned by the dialog and freed with its
 * window.
 */
#include "QUIV_EditGeomDialog.h"

#include "QUIV_EditDialogTool.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Utils.h"

#include "PDFL_NoThrowHostCall.h"

namespace {

constexpr int kBoxCount = 5;
constexpr int kLayoutCount = 2;
// The picture of box type n is resource kFirstBoxPicture + n; for box type 2 that is 2007.
constexpr int32_t kFirstBoxPicture = 2005;

#if GEOMETRY_FLAVOUR_WIN
constexpr bool kPictureIsBitmap = true;
#else
constexpr bool kPictureIsBitmap = false;
#endif

// Labels of fields 3, 4, 1 and 2 by layout (offsets, coordinates).
struct LabelString {
    int16_t item;
    int32_t strings[2];
};
// strings[0] is the offsets label and strings[1] the coordinates one; SetCoords indexes with
// whether the layout is coordinates.
const LabelString kLabels[4] = {{QUIV_ItemLabel3, {1034, 1030}},
                                {QUIV_ItemLabel4, {1035, 1032}},
                                {QUIV_ItemLabel1, {1031, 1036}},
                                {QUIV_ItemLabel2, {1033, 1037}}};

} // namespace

QUIV_EditGeomDialog::QUIV_EditGeomDialog() : m_picture(nullptr) {}

QUIV_EditGeomDialog::~QUIV_EditGeomDialog() {
    PDFL_NoThrowHostCall("QUIV_EditGeomDialog::Destroy", [this] { Destroy(); });
}

void QUIV_EditGeomDialog::DestroyPlatformThing(void* platformThing) {
    QUIV_EditDialog::DestroyPlatformThing(platformThing);
    if (m_picture) {
        XCHG_DeleteIcon(m_picture, kPictureIsBitmap);
        m_picture = nullptr;
    }
}

void QUIV_EditGeomDialog::Initialize() {
    QUIV_EditDialog::Initialize();
#if GEOMETRY_FLAVOUR_WIN
    char text[256];
    // The box names are appended in box-type order, because DoAction casts the picked entry
    // straight to QUIV_BoxType.
    for (int32_t id = 1013; id <= 1017; ++id) {
        AppendPopupListItem(QUIV_ItemBoxList, XCHG_LoadString(id, text, sizeof text));
    }
    // Entry 0 must be the offsets layout and entry 1 coordinates, matching the cast in DoAction.
    AppendPopupListItem(QUIV_ItemLayoutList, XCHG_LoadString(1028, text, sizeof text));
    AppendPopupListItem(QUIV_ItemLayoutList, XCHG_LoadString(1027, text, sizeof text));
    ShowBoxPicture();
#endif
    SetPopupListSelection(QUIV_ItemBoxList, m_boxType);
    SetPopupListSelection(QUIV_ItemLayoutList, m_coords);
}

void QUIV_EditGeomDialog::DoAction(int item, int flags) {
    if (item == QUIV_ItemBoxList) {
        // PickedEntry gives -1 when nothing is picked, and that case changes nothing.
        const int entry = PickedEntry(QUIV_ItemBoxList, kBoxCount);
        if (entry >= 0) {
            SetRegion(static_cast<QUIV_BoxType>(entry));
        }
    } else if (item == QUIV_ItemLayoutList) {
        const int entry = PickedEntry(QUIV_ItemLayoutList, kLayoutCount);
        if (entry >= 0) {
            SetCoords(static_cast<QUIV_CoordsType>(entry));
        }
    } else {
        QUIV_EditDialog::DoAction(item, flags);
    }
}

void QUIV_EditGeomDialog::SetCoords(QUIV_CoordsType layout) {
    if (layout == m_coords) {
        return;
    }
    // The fields are read before m_coords changes, because they still hold values in the old
    // layout.
    const ASFixedRect box = KeepFieldsAsBox();
    m_coords = layout;
    char text[256];
    for (const LabelString& label : kLabels) {
        SetTextAreaText(label.item, XCHG_LoadString(label.strings[layout == QUIV_CoordsCoordinates],
                                                    text, sizeof text));
    }
    UpdateTextAreas(box);
    SetPopupListSelection(QUIV_ItemLayoutList, layout);
}

void QUIV_EditGeomDialog::SetRegion(QUIV_BoxType box) {
    m_boxType = box;
    LoadBoxFromCurrentPage();
    ShowBoxPicture();
    if (m_tool) {
        m_tool->SetCurrentTool(box);
        XCHG_AVAppSetActiveTool(m_tool->GetAVTool(), true);
    }
    EnumerateDocuments(&DrawAllCallback);
}

void QUIV_EditGeomDialog::ShowBoxPicture() {
    void* picture = XCHG_LoadIcon(kFirstBoxPicture + m_boxType, kPictureIsBitmap);
    // When the picture cannot be loaded, the old one stays shown and owned.
    if (!picture) {
        return;
    }
    // The new icon is placed before the old one is deleted, so the control never points at a freed
    // icon.
    SetControlIcon(QUIV_ItemPicture, picture, kPictureIsBitmap);
    if (m_picture) {
        XCHG_DeleteIcon(m_picture, kPictureIsBitmap);
    }
    m_picture = picture;
}
