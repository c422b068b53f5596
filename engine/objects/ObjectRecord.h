#pragma once

#include "engine/core/GeometryBlock.h"

#include <list>

class GameObject;

// The object module's entry for one object.
struct ObjectRecord {
    GameObject* pObject;    // owned by the module
    GeometryBlock geometry; // the copy taken at the last refresh
    DWORD dwInDrawList;     // 1 while listed for drawing
    std::list<ObjectRecord*>::iterator creationPos;
    std::list<ObjectRecord*>::iterator drawPos; // valid while dwInDrawList is 1
};
