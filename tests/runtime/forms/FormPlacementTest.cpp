// SPDX-License-Identifier: MIT
// Where a window opens: at the place its definition stores, or centred, unless that puts
// part of it off the screen; then it is moved in, keeping its size, and a window larger than
// the screen shows its top left corner (its title bar). Run at scale 1 and at scale 2, where
// the same definition takes twice as much of the screen.
#include "FakeServices.h"
#include "core/Runtime.h"
#include "forms/Form.h"

#include <QScreen>
#include <QStyle>
#include <QtTest>

using namespace core;
using testing_support::FakeServices;

namespace {

constexpr int kTwipsPerPixel = 15;
// Broader than any side of a frame a window manager draws, title bar included.
constexpr int kFrameBreadth = 40;

class Probe : public forms::Form {
public:
    Probe(Runtime &runtime, const FormDefinition &definition) : Form(runtime, "Probe", definition) {}
};

// The screen's available area in the window's own pixels, and the scale this run expects.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

int expectedScale()
{
    return qEnvironmentVariableIsSet("ORVANTO_EXPECT_SCALE") ? qEnvironmentVariableIntValue("ORVANTO_EXPECT_SCALE") : 1;
}

} // namespace

class FormPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screen is 800 x 800 device pixels: 400 x 400 of the window's at scale 2.
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), qreal(expectedScale()));
    }

    // Pixels at scale 1 (as the definition's twips give them); each row says whether the
    // place fits the screen as it is, at scale 1 and at scale 2.
    void opensWhereItFits_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QRect>("stored"); // left, top (unless centred), width, height
        QTest::addColumn<bool>("fitsAtScale1");
        QTest::addColumn<bool>("fitsAtScale2");
        QTest::newRow("stored, well inside") << false << QRect(100, 100, 200, 100) << true << true;
        QTest::newRow("stored, as the main window's") << false << QRect(334, 250, 345, 218) << true << false;
        QTest::newRow("stored, past the right and bottom") << false << QRect(700, 720, 200, 100) << false << false;
        QTest::newRow("stored, left of and above the screen") << false << QRect(-100, -50, 200, 100) << false << false;
        QTest::newRow("stored, larger than the screen") << false << QRect(100, 100, 1000, 900) << false << false;
        QTest::newRow("centred, small") << true << QRect(0, 0, 165, 79) << true << true;
        QTest::newRow("centred, wider than the screen") << true << QRect(0, 0, 900, 100) << false << false;
    }

    void opensWhereItFits()
    {
        QFETCH(bool, centred);
        QFETCH(QRect, stored);
        QFETCH(bool, fitsAtScale1);
        QFETCH(bool, fitsAtScale2);
        const bool fits = expectedScale() == 2 ? fitsAtScale2 : fitsAtScale1;
        const FormDefinition definition{
            .settings = {.caption = "Probe",
                         .clientWidth = stored.width() * kTwipsPerPixel,
                         .clientHeight = stored.height() * kTwipsPerPixel,
                         .startUpPosition = centred ? StartUpPosition::CenterScreen : StartUpPosition::Manual,
                         .left = stored.x() * kTwipsPerPixel,
                         .top = stored.y() * kTwipsPerPixel},
            .controls = {}};
        FakeServices fakes;
        Runtime runtime{AppInfo{.Title = QStringLiteral("Orvanto")}, fakes.take()};
        Probe form(runtime, definition);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.size(), stored.size()); // moved, never resized
        const QRect screen = available();
        const QRect frame = form.frameGeometry();
        if (fits) {
            // Nothing moves: the stored place is the frame's corner; a centred window is centred.
            if (centred)
                QCOMPARE(form.geometry(), QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), screen));
            else
                QCOMPARE(form.pos(), stored.topLeft());
            return;
        }
        // Each way the window fits the screen it lies inside it; where it is larger, it
        // starts on the screen, near its edge (no further in than a frame is broad), and
        // runs past the far edge only: its title bar shows.
        const auto span = [](int from, int to) {
            return QStringLiteral("frame from %1 to %2").arg(from).arg(to).toUtf8();
        };
        const auto within = [](int from, int to, int low, int high, int length) {
            return length <= high - low + 1 ? from >= low && to <= high : from >= low && from <= low + kFrameBreadth;
        };
        QVERIFY2(within(frame.left(), frame.right(), screen.left(), screen.right(), frame.width()),
                 span(frame.left(), frame.right()).constData());
        QVERIFY2(within(frame.top(), frame.bottom(), screen.top(), screen.bottom(), frame.height()),
                 span(frame.top(), frame.bottom()).constData());
    }
};

QTEST_MAIN(FormPlacementTest)
#include "FormPlacementTest.moc"
