#pragma once
// COperateBar: an optional strip at the top of the side column that shows a skin picture and
// may hold three equal-width items side by side. The framework places it but never makes it;
// a game's system layer may. The items are the subclass's to set.

#include "engine/objects/Control.h"

class GameObject;

// Spelled so: the system layer finds the bar by this name.
constexpr const char* OPERATE_BAR_NAME = "OpereateBar";
constexpr int OPERATE_BAR_ITEMS = 3;

class COperateBar : public Control {
public:
    COperateBar() = default;
    ~COperateBar() override = default;

    // Names the bar and shows the skin's "SystemOperateBar"; without it the bar stays empty
    // and hidden, and the engine's fault listener hears of it.
    void Create() override;

    //---- Own operations, in slot order ----

    // The three items spread evenly across the bar; nothing while the first is unset.
    virtual void LayoutItems();

protected:
    GameObject* m_pItems[OPERATE_BAR_ITEMS] = {};
};
