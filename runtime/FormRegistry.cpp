// SPDX-License-Identifier: MIT
// One instance per window class, created and loaded on first reference.
#include "FormRegistry.h"

#include "Form.h"

#include <QTimer>

namespace forms {

// Owns the windows, one per type. Unloading takes a form out of the map at once but destroys it
// later, from the event loop.
FormRegistry::FormRegistry(Runtime &runtime) : runtime_(runtime) {}

FormRegistry::~FormRegistry() = default;

void FormRegistry::load(Form &form, std::type_index type)
{
    // get() stores the form before it calls this, so a Load handler that refers to its own window
    // finds it instead of creating another.
    try {
        form.load();
    } catch (...) {
        forms_.erase(type); // a window whose Load failed is not loaded
        throw;
    }
}

Form &FormRegistry::startup()
{
    return startup_();
}

bool FormRegistry::isStartup(const Form &form) const
{
    // Until setStartup() runs, the type is void, which matches no form.
    const auto it = forms_.find(startupType_);
    return it != forms_.end() && it->second.get() == &form;
}

void FormRegistry::unload(Form &form)
{
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->second.get() != &form)
            continue;
        form.hide();
        retired_.push_back(std::move(it->second));
        forms_.erase(it);
        // With retireContext_ as context, the call is dropped if the registry dies first.
        QTimer::singleShot(0, &retireContext_, [this] { retired_.clear(); });
        return;
    }
}

void FormRegistry::hideAll()
{
    for (auto &[type, form] : forms_)
        form->hide();
}

std::vector<Form *> FormRegistry::loaded() const
{
    std::vector<Form *> result;
    for (const auto &[type, form] : forms_)
        result.push_back(form.get());
    return result;
}

} // namespace forms
