/*
 * Makes pictures and canvases for the module: each object gets its image or buffer first and is
 * then handed to AddObject together with its creator.
 */
#include "engine/objects/ObjectModule.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"

PictureObject* ObjectModule::CreatePicture(const ImageRef& ref, GameObject* creator)
{
    auto* picture = new PictureObject();
    // TRUE gives the picture the image's size.
    picture->SetImage(&ref, TRUE);
    AddObject(picture, creator);
    return picture;
}

CanvasObject* ObjectModule::CreateCanvas(int32_t width, int32_t height, DWORD keyColor, GameObject* creator)
{
    auto* canvas = new CanvasObject();
    canvas->Create(width, height, keyColor, &m_fontRenderer);
    AddObject(canvas, creator);
    return canvas;
}
