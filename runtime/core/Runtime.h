// SPDX-License-Identifier: MIT
// The forms runtime: application information, services, window instances, event dispatch.
#pragma once

#include "AppInfo.h"
#include "EndRequest.h"
#include "FormRegistry.h"
#include "base/RuntimeError.h"
#include "files/StartFolderCache.h"
#include "services/Services.h"

#include <QString>

#include <memory>
#include <new>
#include <utility>

namespace core {

class DoubleClickGuard;

class Runtime {
public:
    Runtime(AppInfo app, services::Services services);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    const AppInfo &App() const noexcept { return app_; }
    services::Services &services() noexcept { return services_; }
    FormRegistry &forms() noexcept { return forms_; }
    // What the folder and file lists read folders through.
    files::StartFolderCache &folders() noexcept { return folders_; }

    // Statements a handler can use.
    void MsgBox(const QString &prompt);
    [[noreturn]] void End();
    QString Dir(const QString &path);
    qint64 Shell(const QString &programPath, int windowStyle);
    pictures::PicturePtr LoadPicture(const QString &path);

    // Runs an event handler in the error mode none: an error that leaves it is shown
    // in the runtime's message box and ends the program. Nothing runs once ending.
    template <class Handler> void dispatch(Handler &&handler)
    {
        if (ending_)
            return;
        try {
            std::forward<Handler>(handler)();
        } catch (const EndRequest &) {
            // End already did its work; the rest of the handler is skipped.
        } catch (const base::RuntimeError &e) {
            reportUnhandled(e);
        } catch (const std::bad_alloc &) {
            reportUnhandled(base::RuntimeError(base::ErrorNumber::OutOfMemory));
        }
    }

    // Ends the program at once: every window goes and the event loop exits with 0.
    void endProgram();
    bool isEnding() const noexcept { return ending_; }

    // The runtime's message for an error that no handler dealt with.
    static QString errorMessage(const base::RuntimeError &error);

private:
    void reportUnhandled(const base::RuntimeError &error);

    AppInfo app_;
    services::Services services_;
    files::StartFolderCache folders_;
    FormRegistry forms_;
    std::unique_ptr<DoubleClickGuard> doubleClicks_;
    bool ending_ = false;
};

} // namespace core
