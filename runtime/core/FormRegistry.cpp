// SPDX-License-Identifier: MIT
// One instance per window class, created and loaded on first reference.
#include "FormRegistry.h"

#include <QTimer>

namespace core {

FormRegistry::FormRegistry(Runtime &runtime) : runtime_(runtime) {}

FormRegistry::~FormRegistry() = default;

// setStartup must have run first: calling an empty std::function throws std::bad_function_call.
forms::Form &FormRegistry::startup()
{
    return startup_();
}

// False once the window is unloaded, since its entry is gone: ask before unload.
bool FormRegistry::isStartup(const forms::Form &form) const
{
    const auto it = forms_.find(startupType_);
    return it != forms_.end() && it->second.form == &form;
}

void FormRegistry::unload(forms::Form &form)
{
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->second.form != &form)
            continue;
        it->second.window->hide();
        // Moved out before the erase, which would otherwise destroy the window while its own close
        // event may still be running.
        retired_.push_back(std::move(it->second.window));
        forms_.erase(it);
        // Never runs if the registry goes first, as retireContext_ dies with it.
        QTimer::singleShot(0, &retireContext_, [this] { retired_.clear(); });
        return;
    }
}

void FormRegistry::hideAll()
{
    for (auto &[type, instance] : forms_)
        instance.window->hide();
}

// In the map's type order, not the order of opening.
std::vector<forms::Form *> FormRegistry::loaded() const
{
    std::vector<forms::Form *> result;
    for (const auto &[type, instance] : forms_)
        result.push_back(instance.form);
    return result;
}

} // namespace core
