// SPDX-License-Identifier: MIT
// One instance per window class, created and loaded on first reference.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {
class Form;
} // namespace forms

namespace core {} // namespace core

namespace core {

class Runtime;

// Knows a window only as the widget it owns and the Form it hands out; what needs the
// window class happens in the templates, where that class is complete. So the runtime,
// which the controls use, never includes the window base, which builds the controls.
class FormRegistry {
public:
    explicit FormRegistry(Runtime &runtime);
    ~FormRegistry();

    // The one instance of T, created and loaded (its Load handler run) if need be.
    template <class T> T &get()
    {
        if (T *existing = find<T>())
            return *existing;
        auto created = std::make_unique<T>(runtime_);
        T &form = *created;
        const std::type_index type(typeid(T));
        forms_[type] = Instance{std::move(created), &form};
        try {
            form.Form::load(); // the base's Load, whatever T declares
        } catch (...) {
            forms_.erase(type); // a window whose Load failed is not loaded
            throw;
        }
        return form;
    }

    // The instance of T if it is loaded; never creates one.
    template <class T> T *find() const
    {
        const auto it = forms_.find(std::type_index(typeid(T)));
        return it == forms_.end() ? nullptr : static_cast<T *>(it->second.form);
    }

    template <class T> bool isLoaded() const { return find<T>() != nullptr; }

    // The start-up window: the program ends when it is closed.
    template <class T> void setStartup()
    {
        startup_ = [this]() -> forms::Form & { return get<T>(); };
        startupType_ = std::type_index(typeid(T));
    }
    forms::Form &startup();
    bool isStartup(const forms::Form &form) const;

    // Drops the instance after the user closed it; the next reference builds it afresh.
    void unload(forms::Form &form);
    void hideAll();
    std::vector<forms::Form *> loaded() const;

private:
    struct Instance {
        std::unique_ptr<QWidget> window;
        forms::Form *form;
    };

    Runtime &runtime_;
    std::map<std::type_index, Instance> forms_;
    // Unloaded windows are destroyed once the event that closed them has finished.
    std::vector<std::unique_ptr<QWidget>> retired_;
    QObject retireContext_;
    std::function<forms::Form &()> startup_;
    std::type_index startupType_ = std::type_index(typeid(void));
};

} // namespace core
