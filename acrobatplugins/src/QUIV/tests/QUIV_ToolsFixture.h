// A stand-in viewer with every table the box tools call bound, the plug-in's own compiled
// resources as the failsafe resource source (colours and cursors), and PDFs shown in page views.
#pragma once

#include "QUIV_PageBoxesFixture.h"
#include "QUIV_Tools.h"
#include "QUIV_Utils.h"

#include "XCHG_Globals.h"
#include "XCHG_Locale.h"

#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"

#include "HostFunctions.h"
#include "HostPageViews.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

class QUIV_ToolsTest : public QUIV_PageBoxesTest {
protected:
    QUIV_ToolsTest() {
        gAcroViewHFT = m_host.Table(kHostTableAcroView, 0x70000);
        OpenPluginResources();
        gLocale.Initialize();
    }

    ~QUIV_ToolsTest() override {
        gLocale.ReleaseLocaleResFile();
        ClosePluginResources();
        gAcroViewHFT = nullptr;
    }

    // Shows the document's page in a page view of its own, zoom 1; the view becomes active.
    AVPageViewObj* Show(PDDoc* document, int page = 0) {
        AVDoc* shown = m_host.PageViews().Open(document);
        AVPageViewObj* view = &shown->pageView;
        if (page != 0) {
            m_host.PageViews().GoToPage(view, page);
        }
        return view;
    }

    // A press at from, moves through the points, release at the last one, given to the tool.
    ASBool Drag(QUIV_RectTool& tool, AVPageViewObj* view, standin::MousePoint from,
                const std::vector<standin::MousePoint>& moves) {
        m_host.PageViews().Mouse().Drag(from, moves);
        return tool.DoClick(view, from.x, from.y, 0, 1);
    }

    standin::DeviceRect DeviceOf(AVPageViewObj* view, const ASFixedRect& box) {
        return standin::PageRectToDevice(*view, box);
    }

    ASFixedRect Read(PDDoc* document, int page, const char* key) {
        ASFixedRect box{};
        QUIV_GetRect(PDFL_PDPageGetCosObj(Page(document, page)), PDFL_ASAtomFromString(key), &box);
        return box;
    }

    bool Has(PDDoc* document, int page, const char* key) {
        return PDFL_CosDictKnown(PDFL_PDPageGetCosObj(Page(document, page)),
                                 PDFL_ASAtomFromString(key)) != 0;
    }

    bool Stamped(PDDoc* document) {
        const OPAQUE_64_BITS catalog = PDFL_CosDocGetRoot(PDFL_PDDocGetCosDoc(document));
        return PDFL_CosDictKnown(catalog, PDFL_ASAtomFromString("TALV_Tools")) != 0;
    }

    // How often the plug-in called the host function since the host started.
    int CallsOf(int table, HostSelector selector) {
        int count = 0;
        for (const standin::HostCall& call : m_host.Calls()) {
            count += call.table == HostTableName(table) && call.selector == selector;
        }
        return count;
    }

    std::vector<standin::DrawOp> OpsOf(standin::DrawOp::Kind kind) {
        std::vector<standin::DrawOp> found;
        for (const standin::DrawOp& op : m_host.PageViews().Drawing().Ops()) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }

private:
#if GEOMETRY_FLAVOUR_WIN
    void OpenPluginResources() {
        const std::string path = GEOMETRY_RESOURCE_FILE;
        std::wstring wide(path.begin(), path.end());
        gPluginModule = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    void ClosePluginResources() {
        if (gPluginModule) {
            FreeLibrary(gPluginModule);
        }
        gPluginModule = nullptr;
    }
#else
    void OpenPluginResources() {
        gResFile = standin::MacOpenResFileAtPath(GEOMETRY_RESOURCE_FILE, fsRdPerm);
    }
    void ClosePluginResources() {
        if (gResFile > 0) {
            CloseResFile(gResFile);
        }
        gResFile = 0;
    }
#endif
};
