// SPDX-License-Identifier: MIT
// A window's definition as data: its own settings and one row per control, in twips.
#pragma once

#include "base/ColorValue.h"

#include <optional>
#include <span>

namespace core {

enum class ControlKind {
    PictureBox,
    Image,
    CommandButton,
    Label,
    Line,
    DriveListBox,
    DirListBox,
    FileListBox,
    CommonDialog,
};

enum class BorderStyle { Sizable, FixedDialog };
enum class StartUpPosition { Manual, CenterScreen, WindowsDefault };
enum class TextAlignment { Left, Right, Center };
enum class MousePointer { Default, Arrow, Hourglass, Custom };

struct FontDef {
    const char *family = "MS Sans Serif";
    double pointSize = 8.0;
    bool bold = false;
};

// Unset colours and fonts take the runtime's default for the control's kind.
struct ControlDef {
    const char *name = "";
    ControlKind kind = ControlKind::Label;
    const char *container = nullptr; // nullptr: the window's client area
    // Place and size in twips; for a Line, the two end points (x1, y1, x2, y2).
    int left = 0, top = 0, width = 0, height = 0;
    const char *caption = "";
    std::optional<FontDef> font = std::nullopt;
    const char *toolTip = "";
    // What a screen reader calls a control that shows neither caption nor tooltip; unset, a
    // control is named by its caption (which follows what code sets) or else by its tooltip.
    const char *accessibleName = "";
    int tabIndex = -1;        // -1: not in the tab order
    const char *picture = ""; // a Qt resource path
    bool visible = true;
    bool border = false;  // a one-pixel fixed single border
    bool stretch = false; // images: stretch the picture to the control's size
    // Images that stretch: the square, in twips, for which the picture's image is chosen,
    // where it is not the control's own (an enlargement of what a smaller control shows).
    int imageSquare = 0;
    bool wordWrap = false; // labels
    TextAlignment alignment = TextAlignment::Left;
    std::optional<base::ColorValue> backColor = std::nullopt;
    std::optional<base::ColorValue> foreColor = std::nullopt;
    MousePointer mousePointer = MousePointer::Default;
    const char *mouseIcon = ""; // a Qt resource path of a cursor file, with Custom
    const char *pattern = "";   // file lists
    // Labels that work as a link: the web address their Click opens, told to a screen reader.
    const char *linkAddress = "";
};

struct FormSettings {
    const char *caption = "";
    int clientWidth = 0, clientHeight = 0; // twips
    BorderStyle border = BorderStyle::Sizable;
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    const char *icon = ""; // a Qt resource path
    base::ColorValue backColor = base::SystemColor::ButtonFace;
    StartUpPosition startUpPosition = StartUpPosition::WindowsDefault;
    int left = 0, top = 0; // twips, with Manual
};

struct FormDefinition {
    FormSettings settings;
    std::span<const ControlDef> controls;
};

} // namespace core
