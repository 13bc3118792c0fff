// SPDX-License-Identifier: MIT
// The test window: the chosen icon on a background colour the user picks.
#include "Form2.h"

#include "CommonDialog.h"
#include "PictureBox.h"

#include <array>

using namespace forms;

namespace {

constexpr std::array kControls = {
    ControlDef{.name = "Picture1", .kind = ControlKind::PictureBox, .left = 840, .top = 240, .width = 735, .height = 735, .tabIndex = 0},
    ControlDef{.name = "CommonDialog1", .kind = ControlKind::CommonDialog},
};

const FormDefinition kDefinition{
    .settings = {.caption = "Prueba",
                 .clientWidth = 2475,
                 .clientHeight = 1185,
                 .border = BorderStyle::Sizable,
                 .minButton = false,
                 .maxButton = false,
                 .icon = ":/orvanto/program.ico",
                 .startUpPosition = StartUpPosition::CenterScreen},
    .controls = kControls,
};

} // namespace

const FormDefinition &Form2::Definition()
{
    return kDefinition;
}

Form2::Form2(Runtime &runtime)
    : Form(runtime, "Form2", kDefinition), Picture1(control<PictureBox>("Picture1")),
      CommonDialog1(findChild<CommonDialog *>(QStringLiteral("CommonDialog1")))
{
}
