#include "framework/scene/SkinIcon.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/UIObject.h"
#include "platform/display/DisplayWindows.h"

namespace {

// Transparent where the image is: the canvas starts with this key everywhere.

} // namespace

BOOL SetSkinWindowIcon(HWND hWnd, UIObject* pScene, LPCSTR lpszImage)
{
    if (!pScene || !lpszImage)
        return FALSE;
    const ImageRef image = pScene->GetImageRef(lpszImage, 0);
    if (!image.record || image.width <= 0 || image.height <= 0)
        return FALSE;
    CanvasObject* pCanvas = pScene->CreateCanvas(image.width, image.height, KEY_COLOR_MAGENTA);
    if (!pCanvas)
        return FALSE;
    pCanvas->DrawImage(&image, 0, 0, image.width, image.height, 0.0, 1.0);
    const BOOL bSet = pCanvas->GetPixels() != nullptr &&
                      DisplaySetWindowIcon(hWnd, pCanvas->GetPixels(), image.width, image.height, image.width * 4);
    pScene->DeleteObject(pCanvas, FALSE);
    return bSet;
}
