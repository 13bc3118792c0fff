// SPDX-License-Identifier: MIT
// A label: text on an opaque background, drawn on its container's surface.
#include "Label.h"

#include "PaletteColor.h"

namespace controls {

namespace {
// Shows a plain-text caption over a filled background, with alignment, wrapping and colours taken
// from the form definition. Colours the definition leaves out fall back to the system's button
// text and button face. The colour setters keep the value for the getters and also write it to the
// widget's palette, from which the label is painted.
Qt::Alignment alignmentOf(core::TextAlignment a)
{
    switch (a) {
    case core::TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case core::TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case core::TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace

Label::Label(const core::ControlDef &definition, QWidget *parent)
    : QLabel(QString::fromUtf8(definition.caption), parent), Clickable(this),
      foreColor_(definition.foreColor.value_or(base::SystemColor::ButtonText)),
      backColor_(definition.backColor.value_or(base::SystemColor::ButtonFace)),
      linkAddress_(QString::fromUtf8(definition.linkAddress))
{
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText); // captions are shown as written, never as markup
    setAlignment(alignmentOf(definition.alignment));
    setWordWrap(definition.wordWrap);
    // Without this the Window colour that setBackColor puts in the palette would not be filled in
    // behind the text.
    setAutoFillBackground(true);
    setForeColor(foreColor_);
    setBackColor(backColor_);
}

void Label::setForeColor(base::ColorValue color)
{
    foreColor_ = color;
    PaletteColor::set(*this, QPalette::WindowText, color);
}

void Label::setBackColor(base::ColorValue color)
{
    backColor_ = color;
    PaletteColor::set(*this, QPalette::Window, color);
}

} // namespace controls
