// SPDX-License-Identifier: MIT
// The system's requests to end reach the event loop as one signal each, a burst of them
// as at least one; a request the program was started to ignore stays ignored, and the
// system's own handling comes back once the watcher goes.
#include "core/TerminationSignals.h"

#include <QtTest>

#include <csignal>

class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void aRequestToEndIsReceivedOnTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("times");
        QTest::newRow("SIGTERM") << SIGTERM << 1;
        QTest::newRow("SIGHUP") << SIGHUP << 1;
        QTest::newRow("a burst of SIGTERM") << SIGTERM << 50;
    }

    void aRequestToEndIsReceivedOnTheEventLoop()
    {
        QFETCH(int, signal);
        QFETCH(int, times);
        core::TerminationSignals watcher;
        QSignalSpy received(&watcher, &core::TerminationSignals::received);
        for (int i = 0; i < times; ++i)
            QCOMPARE(::raise(signal), 0); // the process would end here without the watcher
        QCOMPARE(received.count(), 0);    // nothing runs inside the signal handler
        QTRY_VERIFY(received.count() >= 1);
        QVERIFY(received.count() <= times);
    }

    void anIgnoredRequestStaysIgnoredAndTheDefaultComesBack()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction before = {};
        QCOMPARE(::sigaction(SIGHUP, &ignore, &before), 0);
        {
            core::TerminationSignals watcher;
            QSignalSpy received(&watcher, &core::TerminationSignals::received);
            struct sigaction now = {};
            QCOMPARE(::sigaction(SIGHUP, nullptr, &now), 0);
            QVERIFY(now.sa_handler == SIG_IGN);
            QCOMPARE(::sigaction(SIGTERM, nullptr, &now), 0);
            QVERIFY(now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN);
            QCOMPARE(::raise(SIGHUP), 0);
            QTest::qWait(50);
            QCOMPARE(received.count(), 0);
        }
        struct sigaction after = {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &after), 0);
        QVERIFY(after.sa_handler == SIG_DFL);
        QCOMPARE(::sigaction(SIGHUP, nullptr, &after), 0);
        QVERIFY(after.sa_handler == SIG_IGN);
        ::sigaction(SIGHUP, &before, nullptr);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
