// SPDX-License-Identifier: MIT
// The base of every window: built from its definition, with the classic lifecycle.
#pragma once

#include "UnloadMode.h"
#include "base/ColorValue.h"
#include "controls/Clickable.h"
#include "core/FormDefinition.h"
#include "core/Runtime.h"
#include "pictures/Picture.h"

#include <QWidget>

#include <utility>

namespace forms {

class Form : public QWidget, public controls::Clickable {
    Q_OBJECT

public:
    Form(core::Runtime &runtime, const char *name, const core::FormDefinition &definition);
    ~Form() override;

    // Loads if need be (the registry did), makes visible, brings to the front and
    // activates; also when visible already. Modeless, no owner.
    void Show();
    // Makes invisible; the window stays loaded with everything on it.
    void Hide();

    QString Caption() const;
    void setCaption(const QString &caption);
    base::ColorValue BackColor() const noexcept { return backColor_; }
    void setBackColor(base::ColorValue color);
    // The window icon; only an icon is accepted (481 otherwise). The picture keeps every
    // image; the window system gets those up to 128 px (or the smallest alone).
    void setIcon(const pictures::PicturePtr &picture);
    const pictures::PicturePtr &Icon() const noexcept { return icon_; }

    // The control named in the definition, of the given runtime class.
    template <class T> T *control(const char *name) const { return findChild<T *>(QString::fromLatin1(name)); }

    const core::FormDefinition &definition() const noexcept { return definition_; }

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(bool & /*Cancel*/, UnloadMode /*mode*/) {}

    core::Runtime &rt() const noexcept { return runtime_; }

    // Runs an event handler of this window in the error mode none.
    template <class Handler> void handle(Handler &&handler);

    void closeEvent(QCloseEvent *event) override;

private:
    friend class core::FormRegistry;
    void load();
    void placeOnFirstShow();
    void focusFirstTabStop();

    core::Runtime &runtime_;
    const core::FormDefinition &definition_;
    base::ColorValue backColor_;
    pictures::PicturePtr icon_;
    bool shownOnce_ = false;
};

template <class Handler> void Form::handle(Handler &&handler)
{
    runtime_.dispatch(std::forward<Handler>(handler));
}

} // namespace forms
