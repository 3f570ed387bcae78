// The dialog templates hosts register by number, for DialogBox and CreateDialog.
#include "internal/hooks.h"

#include <win16/headless.h>

#include <map>
#include <utility>

namespace w16 {

namespace {
// Keeps one table from an instance and number to a template, shared by registering, lookup and
// removal and built on first use. It stores the bare pointer, so a template must outlive its
// entry.
std::map<std::pair<HINSTANCE, int>, const DialogTemplate*>& Templates() {
    static std::map<std::pair<HINSTANCE, int>, const DialogTemplate*> templates;
    return templates;
}
}  // namespace

void RegisterDialogTemplate(HINSTANCE instance, int id, const DialogTemplate* tmpl) {
    if (tmpl)
        Templates()[{instance, id}] = tmpl;
    else
        Templates().erase({instance, id});
}

void UnregisterDialogTemplates(HINSTANCE instance) {
    auto& all = Templates();
    for (auto it = all.begin(); it != all.end();) {
        if (it->first.first == instance)
            it = all.erase(it);
        else
            ++it;
    }
}

const DialogTemplate* RegisteredDialogTemplate(HINSTANCE instance, int id) {
    auto it = Templates().find({instance, id});
    return it == Templates().end() ? nullptr : it->second;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
    // Only a number packed into the pointer can match; a real string name finds nothing.
    if (!IS_INTRESOURCE(name)) return nullptr;
    return RegisteredDialogTemplate(instance, static_cast<int>(reinterpret_cast<uintptr_t>(name)));
}

}  // namespace w16
