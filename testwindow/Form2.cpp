// SPDX-License-Identifier: MIT
// The test window: the chosen icon on a background colour the user picks.
#include "Form2.h"

#include "controls/CommonDialog.h"
#include "controls/PictureBox.h"

#include <array>

namespace testwindow {

namespace {

constexpr base::ColorValue kClosedBackColor = 0x800000; // dark blue

// One row a control, as the window's definition reads; places and sizes in twips.
// clang-format off
constexpr std::array kControls = {
    core::ControlDef{.name = "Picture1", .kind = core::ControlKind::PictureBox, .left = 840, .top = 240, .width = 735, .height = 735, .accessibleName = "Ícono de prueba", .tabIndex = 0},
    core::ControlDef{.name = "CommonDialog1", .kind = core::ControlKind::CommonDialog},
};
// clang-format on

const core::FormDefinition kDefinition{
    .settings = {.caption = "Prueba",
                 .clientWidth = 2475,
                 .clientHeight = 1185,
                 .border = core::BorderStyle::Sizable,
                 .minButton = false,
                 .maxButton = false,
                 .icon = ":/orvanto/program.ico",
                 .startUpPosition = core::StartUpPosition::CenterScreen},
    .controls = kControls,
};

} // namespace

const core::FormDefinition &Form2::Definition()
{
    return kDefinition;
}

Form2::Form2(core::Runtime &runtime)
    : forms::Form(runtime, "Form2", kDefinition), Picture1(control<controls::PictureBox>("Picture1")),
      CommonDialog1(findChild<controls::CommonDialog *>(QStringLiteral("CommonDialog1")))
{
    // Only the window's own surface raises Click: the picture box takes its clicks itself.
    connect(mouse(), &controls::ClickTracker::Click, this, [this] { handle([this] { Form_Click(); }); });
}

void Form2::Form_Click()
{
    // Whatever way the dialog was closed: after Cancel its colour is the last one
    // confirmed, black if none was.
    CommonDialog1->ShowColor();
    setBackColor(CommonDialog1->Color());
    Picture1->setBackColor(CommonDialog1->Color());
}

void Form2::Form_QueryUnload(bool &Cancel, forms::UnloadMode unloadMode)
{
    // The user's close only hides the window, ready to come back on dark blue; the
    // program or the session ending is never held back.
    if (unloadMode != forms::UnloadMode::UserClose)
        return;
    setBackColor(kClosedBackColor);
    Hide();
    Cancel = true;
}

} // namespace testwindow
