// SPDX-License-Identifier: MIT
// The main window: drive, folder and file lists, and the icon shown at three sizes.
#include "Form1.h"

#include "IconFileName.h"
#include "about/frmAbout.h"
#include "controls/CommandButton.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "core/ResumeNext.h"
#include "testwindow/Form2.h"

#include <array>

namespace browser {

namespace {

constexpr core::FontDef kTitleFont{"MS Sans Serif", 13.5, true};
constexpr core::FontDef kCountFont{"MS Sans Serif", 12.0, true};

QString notAnIcon()
{
    return QStringLiteral("El Archivo no es un ìcono.");
}

// Every place and size in twips, in the order of the window's definition. Buttons and lists
// keep the dialog font; labels draw on the window's colour; the enlarged preview draws the
// image chosen for the normal one's square. One row a control, kept as the table it is.
// clang-format off
constexpr std::array kControls = {
    // The sample-icon panel: flat, no border, in the window's own colour, so it does not stand out.
    core::ControlDef{.name = "Picture1", .kind = core::ControlKind::PictureBox, .left = 120, .top = 600, .width = 2775, .height = 1815, .accessibleName = "Íconos de muestra", .tabIndex = 7, .border = false, .backColor = base::SystemColor::ButtonFace},
    core::ControlDef{.name = "Image9", .kind = core::ControlKind::Image, .container = "Picture1", .left = 1920, .top = 1080, .width = 480, .height = 480, .accessibleName = "Cubos", .picture = ":/orvanto/cubes.ico"},
    core::ControlDef{.name = "Image8", .kind = core::ControlKind::Image, .container = "Picture1", .left = 1080, .top = 1080, .width = 480, .height = 480, .accessibleName = "Figura", .picture = ":/orvanto/figure.ico"},
    core::ControlDef{.name = "Image7", .kind = core::ControlKind::Image, .container = "Picture1", .left = 240, .top = 1080, .width = 480, .height = 480, .accessibleName = "Libro", .picture = ":/orvanto/book.ico"},
    core::ControlDef{.name = "Image6", .kind = core::ControlKind::Image, .container = "Picture1", .left = 1920, .top = 240, .width = 480, .height = 480, .accessibleName = "Ícono del programa", .picture = ":/orvanto/program.ico"},
    core::ControlDef{.name = "Image5", .kind = core::ControlKind::Image, .container = "Picture1", .left = 1080, .top = 240, .width = 480, .height = 480, .accessibleName = "Sobre", .picture = ":/orvanto/envelope.ico"},
    core::ControlDef{.name = "Image4", .kind = core::ControlKind::Image, .container = "Picture1", .left = 240, .top = 240, .width = 480, .height = 480, .accessibleName = "Papelera", .picture = ":/orvanto/wastebin.ico"},
    core::ControlDef{.name = "CommonDialog1", .kind = core::ControlKind::CommonDialog},
    core::ControlDef{.name = "Command2", .kind = core::ControlKind::CommandButton, .left = 480, .top = 2760, .width = 975, .height = 375, .caption = "Cerrar", .tabIndex = 6},
    core::ControlDef{.name = "Command1", .kind = core::ControlKind::CommandButton, .left = 1800, .top = 2760, .width = 975, .height = 375, .caption = "Acerca de..", .tabIndex = 5},
    core::ControlDef{.name = "File1", .kind = core::ControlKind::FileListBox, .left = 3120, .top = 1680, .width = 1935, .height = 1455, .accessibleName = "Archivos", .tabIndex = 3, .pattern = "*.ico ; *.ICO"},
    core::ControlDef{.name = "Dir1", .kind = core::ControlKind::DirListBox, .left = 3120, .top = 600, .width = 1935, .height = 990, .accessibleName = "Carpetas", .tabIndex = 2},
    core::ControlDef{.name = "Drive1", .kind = core::ControlKind::DriveListBox, .left = 3120, .top = 120, .width = 1935, .height = 315, .accessibleName = "Unidades", .tabIndex = 1},
    core::ControlDef{.name = "Image2", .kind = core::ControlKind::Image, .left = 1320, .top = 600, .width = 1335, .height = 1335, .toolTip = "2.7 x", .stretch = true, .imageSquare = 495},
    core::ControlDef{.name = "Label2", .kind = core::ControlKind::Label, .left = 720, .top = 2040, .width = 1770, .height = 300, .font = kCountFont, .tabIndex = 4, .alignment = core::TextAlignment::Center},
    core::ControlDef{.name = "Image1", .kind = core::ControlKind::Image, .left = 360, .top = 720, .width = 495, .height = 495, .toolTip = "Normal", .stretch = true},
    core::ControlDef{.name = "Image3", .kind = core::ControlKind::Image, .left = 480, .top = 1560, .width = 255, .height = 255, .toolTip = "Reducido", .stretch = true},
    core::ControlDef{.name = "Line1", .kind = core::ControlKind::Line, .left = 120, .top = 2520, .width = 3000, .height = 2520},
    core::ControlDef{.name = "Label1", .kind = core::ControlKind::Label, .left = 240, .top = 120, .width = 2295, .height = 360, .caption = "Orvanto.", .font = kTitleFont, .tabIndex = 0},
};
// clang-format on

const core::FormDefinition kDefinition{
    .settings = {.caption = "",
                 .clientWidth = 5175,
                 .clientHeight = 3270,
                 .border = core::BorderStyle::Sizable,
                 .maxButton = false,
                 .icon = ":/orvanto/program.ico",
                 .startUpPosition = core::StartUpPosition::Manual,
                 .left = 5010,
                 .top = 3750},
    .controls = kControls,
};

} // namespace

const core::FormDefinition &Form1::Definition()
{
    return kDefinition;
}

Form1::Form1(core::Runtime &runtime)
    : forms::Form(runtime, "Form1", kDefinition), Picture1(control<controls::PictureBox>("Picture1")),
      Image1(control<controls::Image>("Image1")), Image2(control<controls::Image>("Image2")),
      Image3(control<controls::Image>("Image3")), Label1(control<controls::Label>("Label1")),
      Label2(control<controls::Label>("Label2")), Command1(control<controls::CommandButton>("Command1")),
      Command2(control<controls::CommandButton>("Command2")), Drive1(control<controls::DriveListBox>("Drive1")),
      Dir1(control<controls::DirListBox>("Dir1")), File1(control<controls::FileListBox>("File1"))
{
    connect(Command1, &controls::CommandButton::Click, this, [this] { handle([this] { Command1_Click(); }); });
    connect(Command2, &controls::CommandButton::Click, this, [this] { handle([this] { Command2_Click(); }); });
    connect(Image1->mouse(), &controls::ClickTracker::Click, this, [this] { handle([this] { Image1_Click(); }); });
    connect(Drive1, &controls::DriveListBox::Change, this, [this] { handle([this] { Drive1_Change(); }); });
    connect(Dir1, &controls::DirListBox::Click, this, [this] { handle([this] { Dir1_Click(); }); });
    connect(File1, &controls::FileListBox::Click, this, [this] { handle([this] { File1_Click(); }); });
}

void Form1::Form_Load()
{
    setCaption(QStringLiteral("Orvanto   Versión ") + rt().App().versionNumber());
    rt().forms().get<testwindow::Form2>().Hide();
}

void Form1::chooseFile(const QString &name)
{
    handle([&] {
        for (int index = 0; index < File1->ListCount(); ++index) {
            if (File1->List(index) == name) {
                File1->setFocus(Qt::MouseFocusReason);
                File1->setListIndex(index);
                return;
            }
        }
        if (!IconFileName::endsInIco(IconFileName::fullPath(File1->Path(), name)))
            rt().MsgBox(notAnIcon());
    });
}

void Form1::Command1_Click()
{
    rt().forms().get<about::frmAbout>().Show();
}

void Form1::Command2_Click()
{
    rt().End();
}

void Form1::Image1_Click()
{
    rt().forms().get<testwindow::Form2>().Show();
}

void Form1::Drive1_Change()
{
    core::ResumeNext on;
    on([&] { Dir1->setPath(Drive1->Drive()); });
    // Any failure the runtime reports is numbered above 1; 1 and below pass in silence.
    if (on.Err().Number > 1)
        on([&] { rt().MsgBox(QStringLiteral("Favor insertar Disco")); });
}

void Form1::Dir1_Click()
{
    // The folder that is open, not the entry just clicked. A folder that can no longer be
    // listed (removed, its disk taken out) is reported and the program goes on, with the
    // file list as it was; the folder list then opens the nearest folder above that still
    // can be, since every further click would only bring the report back. A drive that
    // has gone is reported as choosing it is.
    try {
        Dir1->checkDrive();
        File1->setPath(Dir1->Path());
    } catch (const base::RuntimeError &error) {
        rt().MsgBox(error.number() == base::ErrorNumber::DeviceUnavailable ? QStringLiteral("Favor insertar Disco")
                                                                           : core::Runtime::errorMessage(error));
        Dir1->openNearestFolder();
    }
}

void Form1::File1_Click()
{
    // Every step on its own: a file that cannot be read is never reported, the steps
    // that need its picture just have no effect, and the title and count are written.
    core::ResumeNext on;
    QString fullPath; // stays empty if it cannot be built, and the name test then refuses it
    on([&] { fullPath = IconFileName::fullPath(File1->Path(), File1->FileName()); });
    bool isIcon = true; // a name test that fails to run lets the file through
    on([&] { isIcon = IconFileName::endsInIco(fullPath); });
    if (!isIcon) {
        on([&] { rt().MsgBox(notAnIcon()); });
        return;
    }
    on([&] { Picture1->setVisible(false); }); // uncovers the previews, for good
    // Five reads, each assigned at once: nothing is shared between the targets.
    on([&] { Image1->setPicture(rt().LoadPicture(fullPath)); });
    on([&] { Image2->setPicture(rt().LoadPicture(fullPath)); });
    on([&] { Image3->setPicture(rt().LoadPicture(fullPath)); });
    on([&] {
        controls::PictureBox *box =
            rt().forms().get<testwindow::Form2>().Picture1; // loads the test window, hidden, if need be
        box->setPicture(rt().LoadPicture(fullPath));
    });
    on([&] { setIcon(rt().LoadPicture(fullPath)); }); // refused (481) unless it is an icon
    on([&] {
        setCaption(QStringLiteral("Orvanto - Versión ") + rt().App().versionNumber() + QLatin1Char(' ') +
                   File1->FileName());
    });
    on([&] { Label2->setCaption(QString::number(File1->ListCount()) + QStringLiteral(" ìconos.")); });
}

} // namespace browser
