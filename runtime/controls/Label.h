// SPDX-License-Identifier: MIT
// A label: text on an opaque background, drawn on its container's surface.
#pragma once

#include "Clickable.h"
#include "base/ColorValue.h"
#include "core/FormDefinition.h"

#include <QLabel>

namespace controls {

class Label : public QLabel, public Clickable {
    Q_OBJECT

public:
    Label(const core::ControlDef &definition, QWidget *parent);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    base::ColorValue ForeColor() const noexcept { return foreColor_; }
    void setForeColor(base::ColorValue color);
    base::ColorValue BackColor() const noexcept { return backColor_; }
    void setBackColor(base::ColorValue color);
    // The web address a click on the label opens, where it works as a link; empty otherwise.
    QString linkAddress() const { return linkAddress_; }

private:
    base::ColorValue foreColor_;
    base::ColorValue backColor_;
    QString linkAddress_;
};

} // namespace controls
