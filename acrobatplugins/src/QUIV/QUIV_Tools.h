// The box tools: each shows one page box of the page in view over the page view and lets the
// user drag its edges, a corner or the whole box. They are sub-tools of the multi-tools and are
// never registered with the host on their own.
#pragma once

#include "QUIV_BoxType.h"
#include "QUIV_GeometryListener.h"

#include "XCHG_AVToolObj.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>
#include <vector>

class QUIV_RectTool : public XCHG_AVToolObj {
public:
    QUIV_RectTool();
    ~QUIV_RectTool() override;

    void Activate(uint16_t persistent) override;
    ASBool AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) override;
    ASBool ComputeEnabled() const override;
    void Deactivate() override;
    ASBool DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                   int16_t clickCount) override;
    void Initialize() override;
    ASBool IsPersistent() const override;

    // The "PDCL" colour resource of the box.
    virtual int16_t GetColorId() const = 0;
    virtual QUIV_BoxType GetBoxType() const = 0;
    // Fills box with the page's box (its fall-back when absent); true when the page has it.
    virtual ASBool LoadRect(PDPage* page, ASFixedRect* box) = 0;
    virtual void StoreRect(PDPage* page, const ASFixedRect& box) = 0;

    // Not owned; kept for the tool's lifetime.
    void AddGeometryListener(QUIV_GeometryListener& listener);
    void NotifyGeometryListeners(const ASFixedRect& box);

    // Commits box (page space) for the page in view: stamp, listeners, page, redraw. Nothing
    // happens when it equals the page's box.
    void SetRect(const ASFixedRect& box, AVPageViewObj* pageView);
    // Guide lines through the box's edges in the half colour; while active, the outline in the
    // full colour.
    void Draw(AVPageViewObj* pageView);
    // Marks the strips under the four guide lines for redraw.
    void Invalidate(AVPageViewObj* pageView);
    // The page rectangle of device; edges of device still on an edge of startDevice keep the
    // exact value of the matching edge of startPage. When device is startDevice moved as a
    // whole, startPage is moved by the page length of that movement, keeping its size.
    ASFixedRect* TransformDeviceRectToPage(AVPageViewObj* pageView, const AVRect& device,
                                           ASFixedRect* page, const AVRect& startDevice,
                                           const ASFixedRect& startPage);

private:
    // Rereads the cached box from the page of pageView; false when the page cannot be acquired.
    bool ReloadBox(AVPageViewObj* pageView);
    AVRect BoxToDevice(AVPageViewObj* pageView, const ASFixedRect& box);
    void DrawInActiveView();

    ASFixedRect m_box;
    PDColorValueRec m_fullColor;
    PDColorValueRec m_halfColor;
    std::vector<QUIV_GeometryListener*> m_listeners;
};

class QUIV_MediaBoxTool : public QUIV_RectTool {
public:
    ASAtom GetType() const override;
    int16_t GetColorId() const override;
    QUIV_BoxType GetBoxType() const override;
    ASBool LoadRect(PDPage* page, ASFixedRect* box) override;
    void StoreRect(PDPage* page, const ASFixedRect& box) override;
};

class QUIV_CropBoxTool : public QUIV_RectTool {
public:
    ASAtom GetType() const override;
    int16_t GetColorId() const override;
    QUIV_BoxType GetBoxType() const override;
    ASBool LoadRect(PDPage* page, ASFixedRect* box) override;
    void StoreRect(PDPage* page, const ASFixedRect& box) override;
};

class QUIV_TrimBoxTool : public QUIV_RectTool {
public:
    ASAtom GetType() const override;
    int16_t GetColorId() const override;
    QUIV_BoxType GetBoxType() const override;
    ASBool LoadRect(PDPage* page, ASFixedRect* box) override;
    // Writes into the same page acquired afresh.
    void StoreRect(PDPage* page, const ASFixedRect& box) override;
};

class QUIV_ArtBoxTool : public QUIV_RectTool {
public:
    ASAtom GetType() const override;
    int16_t GetColorId() const override;
    QUIV_BoxType GetBoxType() const override;
    ASBool LoadRect(PDPage* page, ASFixedRect* box) override;
    void StoreRect(PDPage* page, const ASFixedRect& box) override;
};

class QUIV_BleedBoxTool : public QUIV_RectTool {
public:
    ASAtom GetType() const override;
    int16_t GetColorId() const override;
    QUIV_BoxType GetBoxType() const override;
    ASBool LoadRect(PDPage* page, ASFixedRect* box) override;
    void StoreRect(PDPage* page, const ASFixedRect& box) override;
};
