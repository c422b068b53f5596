#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"

#include <string>

class PictureObject;

// An object that stands in a line of rich text like a character: a still picture, an
// endless animation or an image button, shown through its picture (the target). It carries
// a description (its plain-text stand-in when text is copied) and a data string (what a
// button click reports, as EVENT_OPEN_LINK with a heap copy, to the target object id).
class InlineObject : public Control {
public:
    InlineObject() = default;
    ~InlineObject() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Width or height 0: the image's own. Each returns the object's own id.
    virtual DWORD CreatePicture(ImageRef ref, int32_t width, int32_t height);
    virtual DWORD CreateAnimation(const char* name, int32_t width, int32_t height);
    virtual DWORD CreateButton(const char* name, DWORD targetId, int32_t width, int32_t height);
    // A hook for subclasses (event 1050); does nothing here.
    virtual void FitToArea(int32_t width, int32_t height);
    virtual void SetData(const char* text);
    virtual void ShowObject(DWORD ignored);
    virtual void HideObject();
    virtual void SetObjectClip(const RECT* clip);
    virtual void SetDescription(const char* text);
    virtual const char* GetDescription();
    virtual DWORD GetPictureId();
    virtual int32_t GetObjectWidth();
    virtual int32_t GetObjectHeight();
    virtual void Nothing() {}

    const std::string& GetData() const { return m_strData; }

private:
    // Makes the picture of `ref` at width x height (0: the image's own) and the target.
    PictureObject* MakePicture(const ImageRef& ref, int32_t width, int32_t height);
    void SetFrame(DWORD frame);

    std::string m_strDescription = "[未知物体]";
    std::string m_strData;
    DWORD m_dwTargetId = 0;
    PictureObject* m_pPicture = nullptr;
};
