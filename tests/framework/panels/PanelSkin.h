#pragma once
// The two packs of the build's default skin that hold the side column's pictures and sounds.

#include "engine/objects/UIObject.h"

// The frame pack (scroll bars, sounds) and the chat pack (user list, input fields, buttons).
inline void LoadPanelSkin(UIObject& object)
{
    object.LoadResourcePack(QRW_BIN_DIR "/skins/frame.pqr");
    object.LoadResourcePack(QRW_BIN_DIR "/skins/聊天框资源包.pqr");
}
