#include "cardtable/game/VkBrRules.h"

#include "rules/VkBrTable.h"

CVkBrTable& GetVkBrRules()
{
    static CVkBrTable rules;
    return rules;
}
