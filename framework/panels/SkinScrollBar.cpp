#include "framework/panels/SkinScrollBar.h"

#include "engine/objects/WidgetMath.h"

void CSkinScrollBar::SetScrollStep(double dStep)
{
    if (dStep >= 0.0)
        StoreLineStep(dStep);
}

int CSkinScrollBar::GetMaxPosition()
{
    const int nMax = WholePart(GetScrollPosition().range - GetScrollPosition().page);
    return nMax > 0 ? nMax : 0;
}

int CSkinScrollBar::GetPosition() { return WholePart(GetScrollPosition().position); }
