// The two user tools registered with a stand-in viewer, as the plug-in registers them, and the
// person's hands on their dialogs: typing into fields, picking list entries, pressing Apply.
#pragma once

#include "QUIV_EditDialog.h"
#include "QUIV_Plugin.h"
#include "QUIV_ToolsFixture.h"

#include "StandinHost.h"

#if GEOMETRY_FLAVOUR_MAC
#include "MacWindowRecords.h"
#endif

#include <gtest/gtest.h>

#include <string>

// A page tree of Letter pages.
inline const char kLetterTree[] = "/MediaBox [0 0 612 792]";

// The line break between the lines of an alert.
#if GEOMETRY_FLAVOUR_WIN
inline const char kSeparator[] = "\n";
#else
inline const char kSeparator[] = "\r";
#endif

class QUIV_DialogsTest : public QUIV_ToolsTest {
protected:
    QUIV_DialogsTest() {
        gExtensionID = m_host.Resources().Extension();
#if GEOMETRY_FLAVOUR_WIN
        gWinHFT = m_host.Table(kHostTableWin, 0x50000);
#endif
        Plugin(&QUIV_Plugin::sm_geomTool, &XCHG_AVToolObj::Register);
        Plugin(&QUIV_Plugin::sm_trimTool, &XCHG_AVToolObj::Register);
    }

    ~QUIV_DialogsTest() override {
        // The dialogs are static objects: the next test finds them as they were made.
        m_host.CallPlugin([] {
            auto& geometry = QUIV_GeomTool::sm_editDialog;
            if (geometry.IsAlive()) {
                geometry.SetRegion(QUIV_TrimBoxType);
                geometry.SetCoords(QUIV_EditDialog::QUIV_CoordsOffsets);
            }
            for (QUIV_EditDialog* dialog : {Geometry(), Trim()}) {
                if (dialog->IsAlive()) {
                    dialog->SetUnits(QUIV_UnitPoints);
                    dialog->SetPopupListSelection(QUIV_ItemApplyToList, 0);
                    dialog->DoAction(QUIV_ItemApplyToList, 0);
                }
            }
        });
        m_host.CallPlugin([] {
            QUIV_Plugin::sm_geomTool.Unregister();
            QUIV_Plugin::sm_trimTool.Unregister();
            for (QUIV_EditDialog* dialog : {Geometry(), Trim()}) {
                dialog->UnregisterNotifications();
                dialog->Destroy();
            }
        });
        gExtensionID = nullptr;
#if GEOMETRY_FLAVOUR_WIN
        gWinHFT = nullptr;
#endif
    }

    static QUIV_EditDialog* Geometry() {
        return &QUIV_GeomTool::sm_editDialog;
    }
    static QUIV_EditDialog* Trim() {
        return &QUIV_TrimTool::sm_editDialog;
    }

    // Runs the work as a callback of the plug-in and expects it to return.
    template <typename Work>
    void InPlugin(Work work) {
        const standin::PluginCallOutcome outcome = m_host.CallPlugin(work);
        ASSERT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned) << outcome.error;
    }

    template <typename Object, typename Method>
    void Plugin(Object* object, Method method) {
        InPlugin([&] { (object->*method)(); });
    }

    // The host makes the tool active, as a click on its button does.
    void Activate(XCHG_AVToolObj& tool) {
        const standin::PluginCallOutcome outcome = m_host.Tools().Activate(tool.GetAVTool(), true);
        ASSERT_EQ(outcome.kind, standin::PluginCallOutcome::kReturned) << std::hex << outcome.error;
    }

    void Type(QUIV_EditDialog* dialog, int field, const char* text) {
        InPlugin([&] { dialog->SetTextAreaText(QUIV_ItemField1 + field - 1, text); });
    }

    std::string Field(QUIV_EditDialog* dialog, int field) {
        char text[64] = "";
        InPlugin([&] { dialog->GetTextAreaText(QUIV_ItemField1 + field - 1, text, sizeof text); });
        return text;
    }

    void Pick(QUIV_EditDialog* dialog, int16_t list, int entry) {
        InPlugin([&] {
            dialog->SetPopupListSelection(list, entry);
            dialog->DoAction(list, 0);
        });
    }

    // A list with no entry picked (Windows: no selection; Mac: a popup value below its first
    // entry), then its action.
    void PickNothing(QUIV_EditDialog* dialog, int16_t list) {
        InPlugin([&] {
#if GEOMETRY_FLAVOUR_WIN
            dialog->SetPopupListSelection(list, -1);
#else
            dialog->GetControlHandle(list)->value = 0;
#endif
            dialog->DoAction(list, 0);
        });
    }

    standin::PluginCallOutcome Apply(QUIV_EditDialog* dialog, int region) {
        InPlugin([&] {
            dialog->SetPopupListSelection(QUIV_ItemApplyToList, region);
            dialog->DoAction(QUIV_ItemApplyToList, 0);
        });
        return m_host.CallPlugin([&] { dialog->DoAction(QUIV_ItemApply, 0); });
    }

    bool Visible(QUIV_EditDialog* dialog) {
        return dialog->IsAlive() && dialog->GetAVWindow()->visible;
    }
};
