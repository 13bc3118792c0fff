// SPDX-License-Identifier: MIT
// The program's three windows open within the screen at their own size: the main window at
// the place its definition stores, the test window and the About dialog centred, as long as
// that fits; at scale 2 the stored place of the main window would put it past the right edge
// of the 800 x 800 screen (400 x 400 of the window's pixels), and it is moved in.
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/CommandButton.h"
#include "testwindow/Form2.h"

#include <QScreen>
#include <QStyle>
#include <QtTest>

using testing_support::FakeServices;

namespace {

int expectedScale()
{
    return qEnvironmentVariableIsSet("ORVANTO_EXPECT_SCALE") ? qEnvironmentVariableIntValue("ORVANTO_EXPECT_SCALE") : 1;
}

// Empty when the window, frame and all, lies within the screen's available area.
QString offTheScreen(const QWidget &window)
{
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (screen.contains(frame))
        return {};
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("%1: frame at %2, screen %3").arg(window.objectName(), text(frame), text(screen));
}

bool isCentred(const QWidget &window)
{
    return window.geometry() ==
           QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(), window.screen()->availableGeometry());
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowOpensWithinTheScreen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), qreal(expectedScale()));
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        core::FormRegistry &forms = app.runtime().forms();
        browser::Form1 &main = *forms.find<browser::Form1>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.size(), QSize(345, 218));
        QVERIFY2(offTheScreen(main).isEmpty(), qPrintable(offTheScreen(main)));
        // At scale 1 it stands where its definition stores it (the frame's corner); at scale 2
        // that place would run past the right edge.
        if (expectedScale() == 1)
            QCOMPARE(main.pos(), QPoint(334, 250));
        else
            QVERIFY(main.pos().x() < 334);

        testwindow::Form2 &test = *forms.find<testwindow::Form2>();
        test.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&test));
        QCOMPARE(test.size(), QSize(165, 79));
        QVERIFY2(offTheScreen(test).isEmpty(), qPrintable(offTheScreen(test)));
        QVERIFY(isCentred(test));

        QTest::mouseClick(main.Command1, Qt::LeftButton, {}, main.Command1->rect().center()); // "Acerca de.."
        about::frmAbout *about = forms.find<about::frmAbout>();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->size(), QSize(396, 237));
        QVERIFY2(offTheScreen(*about).isEmpty(), qPrintable(offTheScreen(*about)));
        QVERIFY(isCentred(*about));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
