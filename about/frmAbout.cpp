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

using namespace forms;

namespace {

// Texts joined when the program is built, so the author line is part of the definition.
template <std::size_t... N> constexpr auto joined(const char (&...parts)[N])
{
    // Each N counts its part's closing NUL. Taking one off per part and adding one back leaves
    // room for the joined characters and a single NUL: joined("ab", "c") gives 3 + 2 - 2 + 1 = 4.
    std::array<char, (N + ...) - sizeof...(N) + 1> text{};
    // The comma fold runs from left to right, so `at` is where the next part begins. The NULs are
    // not copied; the zero-filled array supplies the last one.
    std::size_t at = 0;
    ((std::copy_n(parts, N - 1, text.begin() + at), at += N - 1), ...);
    return text;
}

// Must stay at namespace scope and above kControls: the lblDisclaimer row stores a pointer into
// this array, and a constexpr table can only point at static storage.
constexpr auto kAuthorLine = joined("Autor: ", orvanto::build::kAuthorName, "   E-Mail: ", orvanto::build::kAuthorEmail,
                                    "  Se necesitan sugerencias y Comentarios para mejorar este programa.");

constexpr char kDescription[] =
    "Orvanto es un programa que permite ver los ìconos que hay en su computadora  en tres tamaños diferentes. "
    "Normal , grande para ver los detalles y pequeño para ver como se veria en un programa.";

constexpr FontDef kHeadingFont{"MS Sans Serif", 13.5, true};
constexpr FontDef kTextFont{"MS Sans Serif", 9.75, true};
constexpr ColorValue kBlack = 0x00000000;
constexpr ColorValue kGrey = 0x00808080;

// Every place and size in twips, in the order of the window's definition; one row a control.
// clang-format off
constexpr std::array kControls = {
    ControlDef{.name = "picIcon", .kind = ControlKind::PictureBox, .left = 240, .top = 240, .width = 510, .height = 510, .accessibleName = "Ícono de Orvanto", .tabIndex = 1, .picture = ":/orvanto/box.ico", .border = true, .backColor = SystemColor::ScrollBars},
    ControlDef{.name = "cmdOK", .kind = ControlKind::CommandButton, .left = 4320, .top = 2625, .width = 1500, .height = 825, .caption = "Aceptar", .tabIndex = 0, .mousePointer = MousePointer::Hourglass},
    ControlDef{.name = "cmdSysInfo", .kind = ControlKind::CommandButton, .left = 4320, .top = 3075, .width = 1485, .height = 345, .caption = "&Info. del sistema...", .tabIndex = 2, .visible = false},
    ControlDef{.name = "Line1", .kind = ControlKind::Line, .left = 90, .top = 2160, .width = 5654, .height = 2160, .foreColor = kGrey},
    ControlDef{.name = "lblDescription", .kind = ControlKind::Label, .left = 210, .top = 1125, .width = 5445, .height = 1050, .caption = kDescription, .font = kTextFont, .tabIndex = 3, .wordWrap = true, .foreColor = kBlack},
    ControlDef{.name = "lblTitle", .kind = ControlKind::Label, .left = 1080, .top = 120, .width = 3885, .height = 480, .font = kHeadingFont, .tabIndex = 5, .foreColor = kBlack},
    ControlDef{.name = "lblVersion", .kind = ControlKind::Label, .left = 1080, .top = 600, .width = 3885, .height = 465, .font = kHeadingFont, .tabIndex = 6},
    ControlDef{.name = "lblDisclaimer", .kind = ControlKind::Label, .left = 240, .top = 2265, .width = 3870, .height = 1185, .caption = kAuthorLine.data(), .font = kTextFont, .toolTip = "Click para visitar mi Website", .tabIndex = 4, .wordWrap = true, .alignment = TextAlignment::Center, .foreColor = frmAbout::kLinkColor, .mousePointer = MousePointer::Custom, .mouseIcon = ":/orvanto/hand.cur", .linkAddress = orvanto::build::kWebsite},
};
// clang-format on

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

// Where the registry says the system information tool is: its full path, or else
// the folder that holds it.
const QString kToolPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kToolPathValue = QStringLiteral("PATH");
const QString kToolFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kToolFolderValue = QStringLiteral("MSINFO");
// The leading backslash lets this be appended straight to the folder the registry gives.
const QString kToolFile = QStringLiteral("\\MSINFO32.EXE");
constexpr int kNormalWindowWithFocus = 1;

} // namespace

// Static, so the definition can be read without creating the window.
const FormDefinition &frmAbout::Definition()
{
    return kDefinition;
}

// The base class comes first because the members are looked up among the controls it gets from
// kDefinition. Each name here must match a `.name` in kControls, with the type that fits its kind.
frmAbout::frmAbout(Runtime &runtime)
    : Form(runtime, "frmAbout", kDefinition), picIcon(control<PictureBox>("picIcon")),
      cmdOK(control<CommandButton>("cmdOK")), cmdSysInfo(control<CommandButton>("cmdSysInfo")),
      Line1(control<Line>("Line1")), lblDescription(control<Label>("lblDescription")),
      lblTitle(control<Label>("lblTitle")), lblVersion(control<Label>("lblVersion")),
      lblDisclaimer(control<Label>("lblDisclaimer"))
{
    cmdOK->setDefault(true); // drawn as the default button
    // Not a dialog of the toolkit's: Enter and Esc press "Aceptar" wherever the focus is.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        // The form is the shortcut's parent, so it is deleted with the form. A shortcut's default
        // context is its window, so the keys act only while this window is the active one.
        auto *shortcut = new QShortcut(key, this);
        // The keys go through the button's click, so they end in the same cmdOK_Click as the mouse
        // does.
        connect(shortcut, &QShortcut::activated, cmdOK, &CommandButton::click);
    }
    connect(cmdOK, &CommandButton::Click, this, [this] { handle([this] { cmdOK_Click(); }); });
    connect(cmdSysInfo, &CommandButton::Click, this, [this] { handle([this] { cmdSysInfo_Click(); }); });
    // This and the next connection work as a pair: the label's movement sets the hover colour, and
    // the form's movement is what puts the link colour back.
    connect(this, &Form::MouseMove, this, [this] { handle([this] { Form_MouseMove(); }); });
    connect(lblDisclaimer, &Label::MouseMove, this, [this] { handle([this] { lblDisclaimer_MouseMove(); }); });
    connect(lblDisclaimer, &Label::Click, this, [this] { handle([this] { lblDisclaimer_Click(); }); });
}

// Fills in what kDefinition leaves blank: the window caption and the texts of lblTitle and
// lblVersion. Major 1, minor 2 and revision 3 give "Versión 1.2.3".
void frmAbout::Form_Load()
{
    const AppInfo &App = rt().App();
    setCaption(QStringLiteral("Acerca de ") + App.Title);
    lblVersion->setCaption(QStringLiteral("Versión ") + QString::number(App.Major) + QLatin1Char('.') +
                           QString::number(App.Minor) + QLatin1Char('.') + QString::number(App.Revision));
    lblTitle->setCaption(App.Title);
}

// Closes the dialog by hiding it, then brings back the start-up window, the one Application
// registers with setStartup.
void frmAbout::cmdOK_Click()
{
    Hide();
    rt().forms().startup().Show();
}

// The definition creates this button hidden, and its rectangle (top 3075 to 3420) lies inside that
// of cmdOK (2625 to 3450). Making it visible means moving one of the two.
void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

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

// Tries the tool's full path first, then the folder that should hold it. A missing value, a
// missing file and a runtime error all end in the same message.
void frmAbout::StartSysInfo()
{
    // Stays false on every early way out, which is how the code after the block knows that nothing
    // was started.
    bool started = false;
    // A `return` inside the first lambda leaves only that lambda, so control still reaches the
    // check of `started` below. The second lambda is empty because that check does the reporting.
    onErrorGoTo(
        [&] {
            QString toolPath;
            if (!GetKeyValue(RegistryRoot::LocalMachine, kToolPathKey, kToolPathValue, toolPath)) {
                // The failed first lookup has emptied toolPath, so nothing of it is left for this
                // one.
                if (!GetKeyValue(RegistryRoot::LocalMachine, kToolFolderKey, kToolFolderValue, toolPath))
                    return;
                // Only the folder case is checked for the file, since here the full name is put
                // together rather than read. A folder "C:\Tools" gives "C:\Tools\MSINFO32.EXE".
                if (rt().Dir(toolPath + kToolFile).isEmpty())
                    return;
                toolPath += kToolFile;
            }
            // The path is the whole command line, unquoted; it is started as one program.
            rt().Shell(toolPath, kNormalWindowWithFocus);
            // Must come after Shell: an error raised there skips this line, and the user gets the
            // message.
            started = true;
        },
        [](const RuntimeError &) {});
    if (!started)
        rt().MsgBox(QStringLiteral("La información del sistema no está disponible en este momento"));
}

// The reader works in ANSI bytes, so the names are converted to the local 8-bit encoding and the
// text is converted back. A DWORD of 16 has the bytes 10 00 00 00; the reader drops the last as a
// terminating NUL and the result is "&h000010".
bool frmAbout::GetKeyValue(std::uint32_t KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    const KeyValueReader::Result read = KeyValueReader::read(
        *rt().services().registry, KeyRoot, KeyName.toLocal8Bit().toStdString(), SubKeyRef.toLocal8Bit().toStdString());
    switch (read.outcome) {
    case KeyValueReader::Outcome::NotRead:
        // Clears what the caller passed in, so a failed read cannot be mistaken for an earlier
        // value.
        KeyVal = QString();
        return false;
    case KeyValueReader::Outcome::Text:
        // The number's "&h" text stays as it is: formatting without a pattern keeps a text.
        KeyVal = QString::fromLocal8Bit(read.text.data(), qsizetype(read.text.size()));
        return true;
    case KeyValueReader::Outcome::Kept:
        break;
    }
    return true;
}
