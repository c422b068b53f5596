#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"

#include <string>

class CanvasObject;

// Indices of the nine pieces of a dialog frame (and of the whole) in both rectangle sets.
enum DialogPiece : int {
    DIALOG_WHOLE = 0,
    DIALOG_TOP_LEFT,
    DIALOG_TOP,
    DIALOG_TOP_RIGHT,
    DIALOG_LEFT,
    DIALOG_CLIENT,
    DIALOG_RIGHT,
    DIALOG_BOTTOM_LEFT,
    DIALOG_BOTTOM,
    DIALOG_BOTTOM_RIGHT,
    DIALOG_PIECES
};

// The engine's framed dialog: a control whose target is a canvas holding a frame built
// from a template picture whose middle is transparent. The corners are drawn as they are
// and the edges stretched to any client size; a title strip runs along the top edge and
// the client area shows a background picture or a fill colour and can hold one client
// canvas. The title canvas and the client object are children of the frame canvas
// (LINK_PART), so all three follow the dialog and are deleted with it. The dialog must be
// registered before Create. Rectangles are left and top inclusive, right and bottom
// exclusive.
class DialogObject : public Control {
public:
    DialogObject() = default;
    ~DialogObject() override = default;

    //---- Own operations, in slot order ----

    using Control::Create;
    // Create with the background picture drawn over the client area (the fill colour
    // stays 0xFF00FF).
    virtual void CreateWithBackground(const ImageRef* frameTemplate, const ImageRef* background, int32_t clientWidth,
                                      int32_t clientHeight);
    // Analyses the template, makes and draws the frame and title canvases and makes the
    // frame canvas the target. A fill colour of 0xFF00FF leaves the client area transparent.
    virtual void Create(const ImageRef* frameTemplate, COLORREF fillColor, int32_t clientWidth, int32_t clientHeight);
    // Stores the text and draws the title again.
    virtual void SetTitle(const char* text);
    // Finds the nine pieces of the template; on a live dialog the frame keeps its size and
    // the client area takes what the new pieces leave.
    virtual void SetTemplate(const ImageRef* frameTemplate);
    // The frame rectangles for a client area of that size, then DrawFrame.
    virtual void ComputeLayout(int32_t clientWidth, int32_t clientHeight);
    virtual void SetClientSize(int32_t clientWidth, int32_t clientHeight);
    // Clears the title canvas and draws the title at (7, 5), 14 pixels high. Dialogs of
    // the client override it.
    virtual void DrawTitle();
    // Sizes and places the canvases and draws the frame; nothing before Create.
    virtual void DrawFrame();

    //---- Client area ----

    // Makes `object` the client object (a previous, different one is deleted later); it is
    // sized and placed on the client area by the next DrawFrame.
    void SetClientObject(CanvasObject* object);
    // Frame rectangle DIALOG_CLIENT.
    RECT* GetClientRect(RECT* out);
    // The client object, made as a transparent canvas over the client area on first use.
    CanvasObject* GetClientCanvas();

    const RECT& GetTemplateRect(int piece) const { return m_rcTemplate[piece]; }
    const RECT& GetFrameRect(int piece) const { return m_rcFrame[piece]; }

protected:
    const std::string& GetTitle() const { return m_strTitle; }
    // The canvases while they exist, else null.
    CanvasObject* GetTitleCanvas() { return CanvasById(m_dwTitleId); }
    CanvasObject* GetFrameCanvas() { return CanvasById(m_dwFrameId); }
    CanvasObject* GetClientObject() { return CanvasById(m_dwClientId); }

private:
    // The canvases are kept by id, so one deleted elsewhere is never used.
    CanvasObject* CanvasById(DWORD id);
    // Centres the object on a frame rectangle.
    void PlaceOnFrame(GameObject* object, CanvasObject* frame, const RECT& rect);
    // Sizes the object and its buffer to the rectangle.
    static void SizeTo(CanvasObject* canvas, const RECT& rect);
    // Links a part in front of the frame canvas, shown when the dialog is.
    void AttachPart(CanvasObject* part, CanvasObject* frame);

    std::string m_strTitle;
    ImageRef m_template{};
    ImageRef m_background{};
    COLORREF m_crFill = NO_COLOR_KEY;
    DWORD m_dwTitleId = 0;
    DWORD m_dwFrameId = 0;
    DWORD m_dwClientId = 0;
    RECT m_rcTemplate[DIALOG_PIECES]{};
    RECT m_rcFrame[DIALOG_PIECES]{};
};
