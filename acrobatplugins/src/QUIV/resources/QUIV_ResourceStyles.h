/* Window and control style numbers used by Geometry.rc (the resource compiler runs without the
   platform's own headers). */
#ifndef QUIV_RESOURCE_STYLES_H
#define QUIV_RESOURCE_STYLES_H

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_CONTROLPARENT 0x00010000L
#define DS_MODALFRAME 0x80L
#define ES_AUTOHSCROLL 0x80L
#define SS_LEFT 0x0L
#define SS_BITMAP 0xEL
#define BS_DEFPUSHBUTTON 0x1L
#define CBS_DROPDOWNLIST 0x3L
#define VOS_NT_WINDOWS32 0x40004L
#define VFT_DLL 0x2L

#endif
