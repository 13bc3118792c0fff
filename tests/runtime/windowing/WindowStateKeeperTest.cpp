// SPDX-License-Identifier: MIT
// A window kept out of some states comes back from each of them, whoever put it there,
// and keeps the states it may take.
#include "windowing/WindowStateKeeper.h"

#include <QWidget>
#include <QtTest>

class WindowStateKeeperTest : public QObject {
    Q_OBJECT

private slots:
    void refusedStatesAreTakenBack_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        const int maximised = Qt::WindowMaximized, minimised = Qt::WindowMinimized, full = Qt::WindowFullScreen;
        QTest::newRow("maximise refused") << maximised << maximised << int(Qt::WindowNoState);
        QTest::newRow("full screen refused") << (maximised | full) << full << int(Qt::WindowNoState);
        QTest::newRow("minimise refused") << (minimised | maximised) << minimised << int(Qt::WindowNoState);
        QTest::newRow("minimise allowed") << maximised << minimised << minimised;
    }

    void refusedStatesAreTakenBack()
    {
        QFETCH(int, refused);
        QFETCH(int, asked);
        QFETCH(int, kept);
        QWidget window;
        new windowing::WindowStateKeeper(window, Qt::WindowStates(refused));
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowStates(asked));
        QTRY_COMPARE(int(window.windowState() & ~Qt::WindowActive), kept);
        QTest::qWait(50); // taken back once, and not again
        QCOMPARE(int(window.windowState() & ~Qt::WindowActive), kept);
    }
};

QTEST_MAIN(WindowStateKeeperTest)
#include "WindowStateKeeperTest.moc"
