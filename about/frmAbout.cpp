// SPDX-License-Identifier: MIT
// The About dialog: title, version, description and the author line.
#include "frmAbout.h"

#include <array>

using namespace forms;

namespace {

constexpr std::array<ControlDef, 0> kControls = {};

const FormDefinition kDefinition{
    .settings = {.caption = "",
                 .clientWidth = 5940,
                 .clientHeight = 3555,
                 .border = BorderStyle::FixedDialog,
                 .minButton = false,
                 .maxButton = false,
                 .showInTaskbar = false,
                 .icon = ":/orvanto/information.ico",
                 .startUpPosition = StartUpPosition::CenterScreen},
    .controls = kControls,
};

} // namespace

const FormDefinition &frmAbout::Definition()
{
    return kDefinition;
}

frmAbout::frmAbout(Runtime &runtime) : Form(runtime, "frmAbout", kDefinition) {}

void frmAbout::Form_Load()
{
    const AppInfo &App = rt().App();
    setCaption(QStringLiteral("Acerca de ") + App.Title);
}
