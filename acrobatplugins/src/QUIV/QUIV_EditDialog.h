// A modeless box-edit dialog: shows one page box of the page in view as four numbers in a unit
// and a field layout, follows the box tools' reports, the front document and the page in view,
// and applies the typed box to this, all, even or odd pages.
#pragma once

#include "QUIV_BoxType.h"
#include "QUIV_GeometryListener.h"
#include "QUIV_Units.h"
#include "QUIV_Utils.h"

#include "XCHG_Dialog.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>
#include <string>

class QUIV_EditDialogTool;

// Item numbers: Mac items of the dialog resource, Windows control identifiers.
enum QUIV_EditDialogItem : int16_t {
#if GEOMETRY_FLAVOUR_WIN
    QUIV_ItemApply = 1001,
    QUIV_ItemField1 = 1002,
    QUIV_ItemApplyToList = 1007,
    QUIV_ItemUnitList = 1008,
    QUIV_ItemLabel1 = 1014,
    QUIV_ItemLabel2 = 1015,
    QUIV_ItemLabel3 = 1012,
    QUIV_ItemLabel4 = 1013,
    QUIV_ItemBoxList = 1006,
    QUIV_ItemLayoutList = 1009,
    QUIV_ItemPicture = 1019,
    QUIV_ItemFirst = 1001,
    QUIV_ItemLast = 1019,
#else
    QUIV_ItemApply = 1,
    QUIV_ItemField1 = 2,
    QUIV_ItemApplyToList = 6,
    QUIV_ItemUnitList = 7,
    QUIV_ItemLabel1 = 8,
    QUIV_ItemLabel2 = 9,
    QUIV_ItemLabel3 = 10,
    QUIV_ItemLabel4 = 11,
    QUIV_ItemBoxList = 13,
    QUIV_ItemLayoutList = 14,
    QUIV_ItemPicture = 17,
    QUIV_ItemFirst = 1,
    QUIV_ItemLast = 19,
#endif
};

class QUIV_EditDialog : public XCHG_Dialog, public QUIV_GeometryListener {
public:
    enum QUIV_ApplyToType : int32_t {
        QUIV_ApplyToThisPage = 0,
        QUIV_ApplyToAllPages = 1,
        QUIV_ApplyToEvenPages = 2,
        QUIV_ApplyToOddPages = 3
    };
    enum QUIV_CoordsType : int32_t { QUIV_CoordsOffsets = 0, QUIV_CoordsCoordinates = 1 };

    QUIV_EditDialog();
    ~QUIV_EditDialog() override;

    void Initialize() override;
    bool WillClose(int16_t quitting) override;
    void DidActivate() override;
    void DidBecomeKey() override;
    void DidHide() override;
    void KeyDown(int key, void* event) override;
    void WillShow() override;
    void WillDeactivate() override;
    void DoAction(int item, int flags) override;
    void DoIdle() override;
    virtual void Notification_AVAppFrontDocDidChange(AVDoc* document);
    virtual void Notification_AVPageViewDidChange(AVPageViewObj* pageView, int16_t flags);

    void SetBox(const ASFixedRect& box, QUIV_BoxType which) override;
    void SetBox(const ASFixedRect& box);
    void LoadBoxFromPage(PDPage* page);
    void LoadBoxFromCurrentPage();
    void UpdateTextAreas(const ASFixedRect& box);
    // The box the fields describe, in points; false when a field's number or edge falls outside
    // the 16.16 range (marked false in fits; the box then holds the stored value there). used,
    // when given, receives the four field values in points that the box was made of; typed, when
    // given, the values as typed (the stored value where a field's own number does not fit).
    bool GetRectFromTextFields(ASFixedRect* out, bool fits[4], int64_t* used, int64_t* typed);
    bool ValidateTextAreas();
    // The number-entry alert for the fields not valid; the window becomes key and their text is
    // selected.
    void RefuseFields(const bool valid[4]);
    void ShowNumberEntryAlert(const bool valid[4]);
    // The out-of-range alert for the fields that do not fit, each with its range in the unit
    // while the other fields hold the values typed (points), so that no range shown holds the
    // value typed; the window becomes key and their text is selected.
    void RefuseOutOfRange(const bool fits[4], const int64_t values[4]);
    void ShowOutOfRangeAlert(const bool fits[4], const int64_t values[4]);
    // The alert that the page's box lies beyond what the dialog can hold, for the fields whose
    // values still come from its clamped edges; the window becomes key and their text is
    // selected.
    void RefuseClampedBox(const bool clamped[4]);
    const char* GetFieldLabel(int16_t item) const;
    void SetUnits(QUIV_UnitType unit);
    void SetActive(bool active);
    void ApplyBoxToPages(const ASFixedRect& box, QUIV_BoxType which, QUIV_ApplyToType applyTo);

    // Set once by the tool that creates the dialog's window.
    void SetOwningTool(QUIV_EditDialogTool* tool) { m_tool = tool; }
    QUIV_EditDialogTool* GetOwningTool() const { return m_tool; }
    QUIV_BoxType GetBoxType() const { return m_boxType; }
    // Takes back the two notifications; called when the plug-in unloads.
    void UnregisterNotifications();

    static ASBool DrawAllCallback(AVDoc* document, void* dialog);
    static ASBool EraseAllCallback(AVDoc* document, void* dialog);
    static void cb_Notification_AVAppFrontDocDidChange(AVDoc* document, void* clientData);
    static void cb_Notification_AVPageViewDidChange(AVPageViewObj* pageView, int16_t flags,
                                                    void* clientData);

protected:
    // The box that the fields describe becomes the stored box (when the unit or the layout
    // changes); its edges made of values of clamped edges stay clamped. Answers the box.
    ASFixedRect KeepFieldsAsBox();
    // Runs the document-enumeration callback over every open document.
    void EnumerateDocuments(AVDocEnumProc procedure);
    void HideAndHandOver();
    bool WindowIsVisible() const;
    // The zero-based entry picked in a list, or -1 when none is.
    int PickedEntry(int16_t item, int count);

    ASFixedRect m_box;
    QUIV_BoxType m_boxType;
    QUIV_UnitType m_unit;
    QUIV_ApplyToType m_applyTo;
    QUIV_CoordsType m_coords;
    QUIV_EditDialogTool* m_tool;
    bool m_active;
    ASCallback m_pageViewCallback;
    ASCallback m_frontDocCallback;

private:
    // The four field values that box gives in the current layout, in points (16.16 in 64 bits).
    void FieldValuesInPoints(const ASFixedRect& box, int64_t values[4]) const;
    // The box of field values 1 to 4 in points; false, with the fields whose edge falls outside
    // the 16.16 range marked in fits, when it cannot be held.
    bool EdgesFromValues(const int64_t values[4], ASFixedRect* out, bool fits[4]) const;
    void ReadField(int field, char* buffer, int size);
    // The stored box's edges that hold a value clamped when the box was read from the page.
    QUIV_ClampedEdges ClampedEdges() const;
    // Fields 1 to 4 whose value (points) is the one the stored box gives and comes from a
    // clamped edge: applying it would write a clamped edge.
    void ClampedFields(const int64_t values[4], bool clamped[4]) const;

    // The document the stored box was loaded from, null when none.
    PDDoc* m_sourceDocument;
    // The texts last written into fields 1 to 4.
    std::string m_shownText[4];
    // The edges of the stored box that were clamped when read from the page (or made of clamped
    // values since), and the values they had then: an edge stays clamped while it keeps it.
    QUIV_ClampedEdges m_clamped;
    ASFixedRect m_clampedBox;
};
