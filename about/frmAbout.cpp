// SPDX-License-Identifier: MIT
// The About dialog: title, version, description, the author line that opens the
// author's website, and the launcher of the system information tool.
#include "frmAbout.h"

#include "BuildSettings.h"
#include "KeyValueReader.h"
#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"
#include "core/OnErrorGoTo.h"

#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <array>
#include <cstddef>

namespace about {

namespace {

// Texts joined when the program is built, so the author line is part of the definition.
template <std::size_t... N> constexpr auto joined(const char (&...parts)[N])
{
    // Each N counts its part's terminating NUL, so one per part comes off and a single one goes
    // back on for the end. "ab" and "c" give 3 + 2 - 2 + 1 = 4: three letters and the NUL.
    std::array<char, (N + ...) - sizeof...(N) + 1> text{};
    // Where the next part goes. The comma fold below runs from left to right, so for "ab" and "c"
    // this goes 0, 2, 3, and the zero the array was filled with stays at 3 as the end of the text.
    std::size_t at = 0;
    ((std::copy_n(parts, N - 1, text.begin() + at), at += N - 1), ...);
    return text;
}

// The parts have to be character arrays, not pointers, because joined() takes their lengths from
// the type. The lblDisclaimer row points into this array through data(), so it must live as long
// as the table does.
constexpr auto kAuthorLine = joined("Autor: ", orvanto::build::kAuthorName, "   E-Mail: ", orvanto::build::kAuthorEmail,
                                    "  Se necesitan sugerencias y Comentarios para mejorar este programa.");

constexpr char kDescription[] =
    "Orvanto es un programa que permite ver los ìconos que hay en su computadora  en tres tamaños diferentes. "
    "Normal , grande para ver los detalles y pequeño para ver como se veria en un programa.";

constexpr core::FontDef kHeadingFont{"MS Sans Serif", 13.5, true};
constexpr core::FontDef kTextFont{"MS Sans Serif", 9.75, true};
constexpr base::ColorValue kBlack = 0x00000000;
constexpr base::ColorValue kGrey = 0x00808080;

// Every place and size in twips, in the order of the window's definition; one row a control.
// clang-format off
constexpr std::array kControls = {
    core::ControlDef{.name = "picIcon", .kind = core::ControlKind::PictureBox, .left = 240, .top = 240, .width = 510, .height = 510, .accessibleName = "Ícono de Orvanto", .tabIndex = 1, .picture = ":/orvanto/box.ico", .border = true, .backColor = base::SystemColor::ScrollBars},
    core::ControlDef{.name = "cmdOK", .kind = core::ControlKind::CommandButton, .left = 4320, .top = 2625, .width = 1500, .height = 825, .caption = "Aceptar", .tabIndex = 0, .mousePointer = core::MousePointer::Hourglass},
    core::ControlDef{.name = "cmdSysInfo", .kind = core::ControlKind::CommandButton, .left = 4320, .top = 3075, .width = 1485, .height = 345, .caption = "&Info. del sistema...", .tabIndex = 2, .visible = false},
    core::ControlDef{.name = "Line1", .kind = core::ControlKind::Line, .left = 90, .top = 2160, .width = 5654, .height = 2160, .foreColor = kGrey},
    core::ControlDef{.name = "lblDescription", .kind = core::ControlKind::Label, .left = 210, .top = 1125, .width = 5445, .height = 1050, .caption = kDescription, .font = kTextFont, .tabIndex = 3, .wordWrap = true, .foreColor = kBlack},
    core::ControlDef{.name = "lblTitle", .kind = core::ControlKind::Label, .left = 1080, .top = 120, .width = 3885, .height = 480, .font = kHeadingFont, .tabIndex = 5, .foreColor = kBlack},
    core::ControlDef{.name = "lblVersion", .kind = core::ControlKind::Label, .left = 1080, .top = 600, .width = 3885, .height = 465, .font = kHeadingFont, .tabIndex = 6},
    core::ControlDef{.name = "lblDisclaimer", .kind = core::ControlKind::Label, .left = 240, .top = 2265, .width = 3870, .height = 1185, .caption = kAuthorLine.data(), .font = kTextFont, .toolTip = "Click para visitar mi Website", .tabIndex = 4, .wordWrap = true, .alignment = core::TextAlignment::Center, .foreColor = frmAbout::kLinkColor, .mousePointer = core::MousePointer::Custom, .mouseIcon = ":/orvanto/hand.cur", .linkAddress = orvanto::build::kWebsite},
};
// clang-format on

const core::FormDefinition kDefinition{
    .settings = {.caption = "",
                 .clientWidth = 5940,
                 .clientHeight = 3555,
                 .border = core::BorderStyle::FixedDialog,
                 .minButton = false,
                 .maxButton = false,
                 .showInTaskbar = false,
                 .icon = ":/orvanto/information.ico",
                 .startUpPosition = core::StartUpPosition::CenterScreen},
    .controls = kControls,
};

// Where the registry says the system information tool is: its full path, or else
// the folder that holds it.
const QString kToolPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kToolPathValue = QStringLiteral("PATH");
const QString kToolFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kToolFolderValue = QStringLiteral("MSINFO");
// Begins with its own backslash because it is appended straight to the folder: "C:\Tools" becomes
// "C:\Tools\MSINFO32.EXE".
const QString kToolFile = QStringLiteral("\\MSINFO32.EXE");
constexpr int kNormalWindowWithFocus = 1;

} // namespace

// Static, so the layout can be examined without creating the window; the reference stays valid
// because the definition is a constant at namespace scope.
const core::FormDefinition &frmAbout::Definition()
{
    return kDefinition;
}

// The base is constructed before the members, so the form already has kDefinition when control()
// asks for each one by name. The names and types given here must match the rows of kControls;
// renaming a row means changing its string here too.
frmAbout::frmAbout(core::Runtime &runtime)
    : forms::Form(runtime, "frmAbout", kDefinition), picIcon(control<controls::PictureBox>("picIcon")),
      cmdOK(control<controls::CommandButton>("cmdOK")), cmdSysInfo(control<controls::CommandButton>("cmdSysInfo")),
      Line1(control<controls::Line>("Line1")), lblDescription(control<controls::Label>("lblDescription")),
      lblTitle(control<controls::Label>("lblTitle")), lblVersion(control<controls::Label>("lblVersion")),
      lblDisclaimer(control<controls::Label>("lblDisclaimer"))
{
    cmdOK->setDefault(true); // drawn as the default button
    // Not a dialog of the toolkit's: Enter and Esc press "Aceptar" wherever the focus is.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        // Key_Return is the main key and Key_Enter the one on the keypad, hence a shortcut for
        // each. The form is the parent and deletes them with itself.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, cmdOK, &controls::CommandButton::click);
    }
    // Passing the form as the context object ends these connections when it is destroyed, so no
    // lambda runs with a dangling this.
    connect(cmdOK, &controls::CommandButton::Click, this, [this] { handle([this] { cmdOK_Click(); }); });
    connect(cmdSysInfo, &controls::CommandButton::Click, this, [this] { handle([this] { cmdSysInfo_Click(); }); });
    // The two MouseMove connections work as a pair: the label's sets the hover colour and the
    // form's own takes it back.
    connect(mouse(), &controls::ClickTracker::MouseMove, this, [this] { handle([this] { Form_MouseMove(); }); });
    connect(lblDisclaimer->mouse(), &controls::ClickTracker::MouseMove, this,
            [this] { handle([this] { lblDisclaimer_MouseMove(); }); });
    connect(lblDisclaimer->mouse(), &controls::ClickTracker::Click, this,
            [this] { handle([this] { lblDisclaimer_Click(); }); });
}

// The definition leaves the window's caption and the title and version labels empty; they are
// filled here from the program's information. A title of "Orvanto" gives "Acerca de Orvanto".
void frmAbout::Form_Load()
{
    const core::AppInfo &App = rt().App();
    setCaption(QStringLiteral("Acerca de ") + App.Title);
    lblVersion->setCaption(QStringLiteral("Versión ") + App.versionNumber());
    lblTitle->setCaption(App.Title);
}

// Hides the dialog rather than destroying it, then brings back the start-up window, which
// Application sets to browser::Form1.
void frmAbout::cmdOK_Click()
{
    Hide();
    rt().forms().startup().Show();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

// There is no handler for the pointer leaving the label: its colour returns to rest on the next
// move the form itself reports.
void frmAbout::Form_MouseMove()
{
    lblDisclaimer->setForeColor(kLinkColor);
}

void frmAbout::lblDisclaimer_MouseMove()
{
    lblDisclaimer->setForeColor(kHoverColor);
}

void frmAbout::lblDisclaimer_Click()
{
    // Whether the desktop could open the address is not reported.
    rt().services().urlOpener->open(QString::fromUtf8(orvanto::build::kWebsite));
}

// Tries the full path first and the folder second. A missing value, a missing file and a
// RuntimeError all end the same way, with started still false and the one message at the end.
void frmAbout::StartSysInfo()
{
    // Lives outside the lambda because a return in there leaves only the lambda; the test after it
    // still runs and decides on the message.
    bool started = false;
    core::onErrorGoTo(
        [&] {
            QString toolPath;
            // A path found here goes to Shell as it stands, with no look at the disk; only the
            // path built from the folder is checked with Dir first.
            if (!GetKeyValue(services::RegistryRoot::LocalMachine, kToolPathKey, kToolPathValue, toolPath)) {
                if (!GetKeyValue(services::RegistryRoot::LocalMachine, kToolFolderKey, kToolFolderValue, toolPath))
                    return;
                // An empty answer from Dir means no such file, so the folder named in the registry
                // does not hold the tool.
                if (rt().Dir(toolPath + kToolFile).isEmpty())
                    return;
                toolPath += kToolFile;
            }
            // The path is the whole command line, unquoted; it is started as one program.
            rt().Shell(toolPath, kNormalWindowWithFocus);
            // Reached only when Shell has returned without throwing, so a failed start is reported
            // like a tool that was not found.
            started = true;
        },
        [](const base::RuntimeError &) {});
    if (!started)
        rt().MsgBox(QStringLiteral("La información del sistema no está disponible en este momento"));
}

// KeyValueReader works in the registry's ANSI bytes, so the names are converted to the local 8-bit
// encoding on the way in and the text back from it on the way out. The registry service is
// dereferenced unchecked and must be set.
bool frmAbout::GetKeyValue(std::uint32_t KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    const KeyValueReader::Result read = KeyValueReader::read(
        *rt().services().registry, KeyRoot, KeyName.toLocal8Bit().toStdString(), SubKeyRef.toLocal8Bit().toStdString());
    switch (read.outcome) {
    case KeyValueReader::Outcome::NotRead:
        KeyVal = QString();
        return false;
    // A DWord of 5, stored as the bytes 05 00 00 00, loses one zero byte as its terminating NUL
    // and arrives as "&h000005".
    case KeyValueReader::Outcome::Text:
        // The number's "&h" text stays as it is: formatting without a pattern keeps a text.
        KeyVal = QString::fromLocal8Bit(read.text.data(), qsizetype(read.text.size()));
        return true;
    // Still counts as read although KeyVal is untouched, so a caller should give KeyVal a known
    // value beforehand.
    case KeyValueReader::Outcome::Kept:
        break;
    }
    return true;
}

} // namespace about
