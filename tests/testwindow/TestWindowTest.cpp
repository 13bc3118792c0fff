// SPDX-License-Identifier: MIT
// The test window: its definition, the colour chosen with a click on its surface, the
// user's close that only hides it on dark blue, and closes that are never held back.
#include "FakeServices.h"
#include "app/Application.h"
#include "base/ColorValue.h"
#include "base/Twips.h"
#include "controls/CommonDialog.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QScreen>
#include <QStyle>
#include <QtTest>

#include <optional>

using namespace base;
using namespace pictures;
using namespace core;
using namespace controls;
using namespace forms;
using testing_support::FakeServices;

namespace {

// ColorValue keeps red in the low byte, then green, then blue, the reverse of Qt's 0xRRGGBB. So
// 0x800000 is a blue of 128 with no red or green.
constexpr ColorValue kDarkBlue = 0x800000;
// Red 255, green 128, blue 0: 0x0080FF read from its low byte up.
constexpr ColorValue kOrange = 0x0080FF;
constexpr ColorValue kGreen = 0x00C000;

// A step of a walk through the window's life and what it leaves behind.
struct Step {
    // The order in which walk() acts: it performs this action first, then compares the window with
    // the fields below. Those fields hold the whole expected state after the step, not just what
    // changed.
    enum Action { Show, ConfirmColour, CancelDialog, ClickPictureBox, UserClose, AcceptIcon } action;
    ColorValue chosen = 0; // with ConfirmColour
    bool visible;
    // The three are kept apart because they drift apart: a user's close recolours the window
    // alone, leaving the box and the dialog's remembered colour as they were.
    ColorValue windowBack, boxBack, dialogColour;
    const char *moment;
};

// Exposes the close handling, to ask it with the other reasons for closing.
class ProbedForm2 : public testwindow::Form2 {
public:
    using testwindow::Form2::Form2;
    using testwindow::Form2::Form_QueryUnload;
};

// Runs the whole application on fake services and points at its test window. Members are destroyed
// in reverse order, so the application goes before the fakes, which the tests still read after
// handing them over with take().
class Session {
public:
    Session()
    {
        app = std::make_unique<app::Application>(fakes.take());
        app->start();
        // The lookup comes after start(), which loads the window without showing it. The pointer
        // does not own the form; the application does.
        test = app->runtime().forms().find<testwindow::Form2>();
    }
    FakeServices fakes;
    std::unique_ptr<app::Application> app;
    testwindow::Form2 *test = nullptr;
};

// The click at (8, 8) misses the picture box, which covers x 56 to 104 and y 16 to 64.
void clickSurface(testwindow::Form2 &form)
{
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(8, 8)); // left of the picture box
}

// A loaded picture to accept, as the main window hands it over.
PicturePtr somePicture()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return std::make_shared<const Picture>(Picture::Kind::Icon, std::vector<Picture::Entry>{{image, 32, {}}});
}

// Plays the steps in order on one window and checks its full state after each. A failed check
// returns from this function only, not from the calling test, so callers keep the walk as their
// last statement.
void walk(Session &s, const std::vector<Step> &steps)
{
    testwindow::Form2 &form = *s.test;
    // Dialogs expected so far. Only the two steps that click the surface raise it, so a click on
    // the picture box that opened a dialog would fail the count below.
    std::size_t dialogs = 0;
    PicturePtr picture;
    for (const Step &step : steps) {
        switch (step.action) {
        case Step::Show:
            form.Show();
            break;
        case Step::ConfirmColour:
            // The answer is queued before the click, because the dialog is asked and answered
            // while the click is being handled.
            s.fakes.colorChooser->answers.push_back(step.chosen);
            clickSurface(form);
            ++dialogs;
            break;
        case Step::CancelDialog:
            s.fakes.colorChooser->answers.push_back(std::nullopt);
            clickSurface(form);
            ++dialogs;
            break;
        case Step::ClickPictureBox:
            QTest::mouseClick(form.Picture1, Qt::LeftButton, {}, form.Picture1->rect().center());
            break;
        case Step::UserClose:
            QVERIFY2(!form.close(), step.moment); // refused: the window stays loaded
            break;
        case Step::AcceptIcon:
            picture = somePicture();
            form.Picture1->setPicture(picture);
            break;
        }
        QVERIFY2(s.app->runtime().forms().find<testwindow::Form2>() == &form, step.moment); // never rebuilt
        QVERIFY2(form.isVisible() == step.visible, step.moment);
        QVERIFY2(form.BackColor() == step.windowBack, step.moment);
        // The colour property and the palette Qt paints with are checked separately, since one
        // could change without the other.
        QVERIFY2(form.palette().color(QPalette::Window) == toQColor(step.windowBack), step.moment);
        QVERIFY2(form.Picture1->BackColor() == step.boxBack, step.moment);
        QVERIFY2(form.CommonDialog1->Color() == step.dialogColour, step.moment);
        QVERIFY2(s.fakes.colorChooser->offered.size() == dialogs, step.moment);
        // Compares pointers, so it is null until an icon is accepted; from then on that very
        // object must survive every close, show and colour change.
        QVERIFY2(form.Picture1->picture() == picture, step.moment);
    }
    for (QWidget *owner : s.fakes.colorChooser->owners)
        QCOMPARE(owner, &form); // modal to the test window
    QVERIFY(s.fakes.messageBox->shown.empty());
}

} // namespace

// Each test slot builds its own services and window, so no colour, position or picture carries
// over from one to the next.
class TestWindowTest : public QObject {
    Q_OBJECT

private slots:
    void definition()
    {
        Session s;
        testwindow::Form2 &form = *s.test;
        QCOMPARE(form.windowTitle(), QStringLiteral("Prueba"));
        QCOMPARE(form.size(), QSize(165, 79));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.minimumSize() != form.maximumSize()); // sizable
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.windowIcon().availableSizes().size(), 2); // the program icon: 16 and 32
        QCOMPARE(form.BackColor(), SystemColor::ButtonFace);

        PictureBox &box = *form.Picture1;
        QCOMPARE(box.geometry(), QRect(56, 16, 49, 49));
        QCOMPARE(box.frameStyle(), int(QFrame::NoFrame));
        QCOMPARE(box.contentsRect(), QRect(0, 0, 49, 49));
        QCOMPARE(box.BackColor(), SystemColor::ButtonFace);
        QVERIFY(!box.picture());
        QCOMPARE(form.CommonDialog1->Color(), ColorValue(0));

        // The picture box is the only control that takes the focus.
        form.Show();
        // Activation arrives through the event loop, and focusWidget() names a widget only in the
        // active window, so the test waits here first.
        QTRY_VERIFY(form.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), &box);
        // With a single widget in the focus chain, Tab comes back to where it started.
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &box);
    }

    void thePictureIsDrawnAtNaturalSizeOnTheBoxsBackground_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("larger than the box: cut off") << 64;
        QTest::newRow("smaller than the box") << 16;
    }
    void thePictureIsDrawnAtNaturalSizeOnTheBoxsBackground()
    {
        QFETCH(int, side);
        Session s;
        PictureBox &box = *s.test->Picture1;
        box.setBackColor(kGreen);
        // Every pixel its own colour, the top-left one transparent.
        QImage image(side, side, QImage::Format_ARGB32);
        // Multiplying by 3 keeps neighbours distinct and within a byte: the largest index, 63,
        // gives 189.
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, qRgb(x * 3, y * 3, 100));
        }
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        box.setPicture(std::make_shared<const Picture>(
            Picture::Kind::Icon,
            std::vector<Picture::Entry>{{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), 32, {}}}));
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.size(), QSize(49, 49));
        const QColor background = toQColor(kGreen);
        QCOMPARE(shown.pixelColor(0, 0), background); // transparent: the box's background
        QCOMPARE(shown.pixelColor(1, 1), QColor(3, 3, 100));
        // The last picture pixel visible on the diagonal. A side of 64 is cut at 48, coloured
        // (144, 144, 100); a side of 16 ends at 15, coloured (45, 45, 100). Any scaling would put
        // another colour there.
        const int last = std::min(side, 49) - 1; // from the top-left corner, unscaled
        QCOMPARE(shown.pixelColor(last, last), QColor(last * 3, last * 3, 100));
        if (side < 49)
            QCOMPARE(shown.pixelColor(48, 48), background);
    }

    // A cancelled dialog still applies the colour it remembers. That starts at 0, which is black,
    // so both surfaces leave the button face colour.
    void aFirstCancelPaintsBothBlack()
    {
        Session s;
        walk(s, {
                    {Step::Show, 0, true, SystemColor::ButtonFace, SystemColor::ButtonFace, 0, "shown"},
                    {Step::CancelDialog, 0, true, 0, 0, 0, "first dialog cancelled"},
                });
    }

    // After the close the window is dark blue, but the dialog still remembers orange, so the next
    // cancel paints the window orange again.
    void theWindowThroughItsStates()
    {
        Session s;
        const ColorValue face = SystemColor::ButtonFace;
        walk(s, {
                    {Step::Show, 0, true, face, face, 0, "shown"},
                    {Step::ClickPictureBox, 0, true, face, face, 0, "picture box clicked"},
                    {Step::ConfirmColour, kOrange, true, kOrange, kOrange, kOrange, "orange confirmed"},
                    {Step::CancelDialog, 0, true, kOrange, kOrange, kOrange, "cancelled after orange"},
                    {Step::UserClose, 0, false, kDarkBlue, kOrange, kOrange, "closed by the user"},
                    {Step::AcceptIcon, 0, false, kDarkBlue, kOrange, kOrange, "icon accepted while hidden"},
                    {Step::Show, 0, true, kDarkBlue, kOrange, kOrange, "shown again"},
                    {Step::CancelDialog, 0, true, kOrange, kOrange, kOrange, "cancelled once shown again"},
                    {Step::ConfirmColour, kGreen, true, kGreen, kGreen, kGreen, "green confirmed"},
                });
    }

    void closedBeforeAnyColourComesBackDarkBlueAroundButtonFace()
    {
        Session s;
        const ColorValue face = SystemColor::ButtonFace;
        walk(s, {
                    {Step::AcceptIcon, 0, false, face, face, 0, "icon accepted at start"},
                    {Step::Show, 0, true, face, face, 0, "shown"},
                    {Step::UserClose, 0, false, kDarkBlue, face, 0, "closed"},
                    {Step::Show, 0, true, kDarkBlue, face, 0, "shown again"},
                });
    }

    void onlyTheUsersCloseIsHeldBack_data()
    {
        QTest::addColumn<UnloadMode>("mode");
        QTest::addColumn<bool>("held");
        QTest::newRow("user") << UnloadMode::UserClose << true;
        QTest::newRow("program ending") << UnloadMode::ProgramEnding << false;
        QTest::newRow("session ending") << UnloadMode::SessionEnding << false;
    }
    // Asks the close handler directly, without closing the window. When it does not hold the
    // close, it must also leave the window visible and its colour unchanged.
    void onlyTheUsersCloseIsHeldBack()
    {
        QFETCH(UnloadMode, mode);
        QFETCH(bool, held);
        FakeServices fakes;
        Runtime runtime(app::Application::info(), fakes.take());
        ProbedForm2 form(runtime);
        form.Show();
        bool cancel = false;
        form.Form_QueryUnload(cancel, mode);
        QCOMPARE(cancel, held);
        QCOMPARE(form.isVisible(), !held);
        QCOMPARE(form.BackColor(), held ? kDarkBlue : SystemColor::ButtonFace);
    }

    void theProgramEndingRunsNoCloseHandling()
    {
        Session s;
        s.test->Show();
        s.app->runtime().endProgram();
        QVERIFY(!s.test->isVisible());
        // Dark blue here would mean the user's close handling had run.
        QCOMPARE(s.test->BackColor(), SystemColor::ButtonFace);
    }

    void reShowingDoesNotMoveTheWindow()
    {
        Session s;
        testwindow::Form2 &form = *s.test;
        form.Show();
        const QRect centred =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), form.screen()->availableGeometry());
        QCOMPARE(form.geometry(), centred);
        // Moved off the centre, so that a second centring on Show() would be noticed.
        form.move(centred.topLeft() + QPoint(-123, 77)); // where the user leaves it
        const QPoint left = form.pos();
        QVERIFY(!form.close());
        form.Show();
        QCOMPARE(form.pos(), left);
    }
};

// Creates the QApplication that widgets need, then runs the private slots in order, once per row
// where a slot has a _data partner.
QTEST_MAIN(TestWindowTest)
#include "TestWindowTest.moc"
