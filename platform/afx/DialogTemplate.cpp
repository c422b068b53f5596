/*
 * Keeps the dialog templates of the process in a map by id, with one mutex around each store and
 * lookup.
 */
#include "platform/afx/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

struct Templates {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> byId;
};

Templates& TheTemplates()
{
    static Templates* templates = new Templates;
    return *templates;
}

} // namespace

void AfxRegisterDialogTemplate(UINT nIDTemplate, const DialogTemplate& dialogTemplate)
{
    std::lock_guard lock(TheTemplates().mutex);
    // The copy shares its strings with the caller's template, so their text must stay valid as
    // long as the entry is used.
    TheTemplates().byId[nIDTemplate] = dialogTemplate;
}

BOOL AfxFindDialogTemplate(UINT nIDTemplate, DialogTemplate* dialogTemplate)
{
    std::lock_guard lock(TheTemplates().mutex);
    auto it = TheTemplates().byId.find(nIDTemplate);
    if (it == TheTemplates().byId.end())
        return FALSE;
    *dialogTemplate = it->second;
    return TRUE;
}
