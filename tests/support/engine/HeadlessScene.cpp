#include "tests/support/engine/HeadlessScene.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/UIObject.h"

#include <memory>

bool HeadlessScene::Start(int32_t width, int32_t height)
{
    core.Initialize(HWND{});
    if (core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE) != LUMIVANE_RETURN_OK ||
        core.LoadModule(std::make_unique<ObjectModule>(), TRUE, FALSE) != LUMIVANE_RETURN_OK ||
        core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE) != LUMIVANE_RETURN_OK)
        return false;
    objects = static_cast<ObjectModule*>(core.FindModule(MODULE_ID_OBJECT));
    paint = static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
    paint->SetSize(width, height);
    objects->SetViewCentre(width / 2, height / 2);
    objects->SetViewSize(width, height);
    root = new UIObject();
    objects->AddObject(root, nullptr);
    return true;
}
