// SPDX-License-Identifier: MIT
// One instance per window class, created and loaded on first reference.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {

class Form;
class Runtime;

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
        forms_[std::type_index(typeid(T))] = std::move(created);
        load(form, std::type_index(typeid(T)));
        return form;
    }

    // The instance of T if it is loaded; never creates one.
    template <class T> T *find() const
    {
        const auto it = forms_.find(std::type_index(typeid(T)));
        return it == forms_.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    template <class T> bool isLoaded() const { return find<T>() != nullptr; }

    // The start-up window: the program ends when it is closed.
    template <class T> void setStartup()
    {
        startup_ = [this]() -> Form & { return get<T>(); };
        startupType_ = std::type_index(typeid(T));
    }
    Form &startup();
    bool isStartup(const Form &form) const;

    // Drops the instance after the user closed it; the next reference builds it afresh.
    void unload(Form &form);
    void hideAll();
    std::vector<Form *> loaded() const;

private:
    void load(Form &form, std::type_index type);

    Runtime &runtime_;
    std::map<std::type_index, std::unique_ptr<Form>> forms_;
    // Unloaded windows are destroyed once the event that closed them has finished.
    std::vector<std::unique_ptr<Form>> retired_;
    QObject retireContext_;
    std::function<Form &()> startup_;
    std::type_index startupType_ = std::type_index(typeid(void));
};

} // namespace forms
