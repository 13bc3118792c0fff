// SPDX-License-Identifier: MIT
// The three error modes: resume-next skips a failing step, go-to-label takes the
// failure branch, and an error nobody handles is shown and ends the program.
#include "FakeServices.h"
#include "core/OnErrorGoTo.h"
#include "core/ResumeNext.h"
#include "core/Runtime.h"

#include <QtTest>

using namespace base;
using namespace core;
using testing_support::FakeServices;

namespace {
// The text passed along is only "x", so any longer wording a test finds in an error's description
// was not supplied here.
void fail(int number)
{
    throw RuntimeError(number, QStringLiteral("x"));
}
} // namespace

class ErrorModesTest : public QObject {
    Q_OBJECT

private slots:
    void resumeNextSkipsOnlyTheFailingStep()
    {
        QStringList ran;
        ResumeNext on;
        QCOMPARE(on.Err().Number, 0);
        on([&] { ran << "1"; });
        on([&] {
            fail(ErrorNumber::PathNotFound);
            ran << "never";
        });
        // The failed step leaves its number behind, and the next step still runs.
        QCOMPARE(on.Err().Number, ErrorNumber::PathNotFound);
        on([&] { ran << "3"; });
        // A step with a result comes back as an optional, empty if the step threw. The unreachable
        // return matches the declared int.
        const auto value = on([]() -> int {
            fail(ErrorNumber::InvalidPicture);
            return 1;
        });
        QVERIFY(!value.has_value());
        // The fallback 0 differs from 7, so a step wrongly reported as failed would show up here.
        QCOMPARE(on([] { return 7; }).value_or(0), 7);
        QCOMPARE(ran, QStringList({"1", "3"}));
        // The step that returned 7 succeeded after this failure and did not reset the number.
        QCOMPARE(on.Err().Number, ErrorNumber::InvalidPicture); // the last failure's number
        QVERIFY(on.Err().Description.contains(QStringLiteral("Imagen no válida")));
    }

    void goToLabelTakesTheFailureBranch()
    {
        QStringList ran;
        onErrorGoTo(
            [&] {
                ran << "before";
                fail(ErrorNumber::FileNotFound);
                ran << "after";
            },
            [&](const RuntimeError &e) { ran << QString::number(e.number()); });
        // The failure branch receives the thrown error itself: FileNotFound is 53, and "after" is
        // missing because the body stops at the throw.
        QCOMPARE(ran, QStringList({"before", "53"}));

        ran.clear();
        onErrorGoTo([&] { ran << "body"; }, [&](const RuntimeError &) { ran << "failure"; });
        QCOMPARE(ran, QStringList({"body"}));
    }

    void unhandledErrorIsShownAndEndsTheProgram()
    {
        FakeServices fakes;
        // The fakes record messages and exit statuses instead of acting on them, so the test
        // carries on after the program has "ended" and can inspect both.
        Runtime rt({QStringLiteral("Orvanto"), 1, 0, 8}, fakes.take());
        bool afterFailure = false;
        // The error must not escape dispatch, or the checks below would never be reached.
        rt.dispatch([&] {
            fail(ErrorNumber::PathNotFound);
            afterFailure = true;
        });
        QVERIFY(!afterFailure);
        QCOMPARE(fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(fakes.messageBox->shown[0].title, QStringLiteral("Orvanto"));
        const QString prompt = fakes.messageBox->shown[0].prompt;
        QVERIFY2(prompt.contains(QStringLiteral("'76'")) && prompt.contains(QStringLiteral("ruta de acceso")),
                 qPrintable(prompt));
        // Exactly one exit is requested, with status 0 even though an error caused it.
        QCOMPARE(fakes.programExit->statuses, std::vector<int>{0});
        QVERIFY(rt.isEnding());

        // Once the program is ending, no further handler runs.
        bool ranLater = false;
        rt.dispatch([&] { ranLater = true; });
        QVERIFY(!ranLater);
    }

    void endStopsTheHandlerAtOnceWithoutAMessage()
    {
        FakeServices fakes;
        Runtime rt({QStringLiteral("Orvanto"), 1, 0, 8}, fakes.take());
        bool afterEnd = false;
        rt.dispatch([&] {
            ResumeNext on; // End is not an error: resume-next does not swallow it
            // Were End caught like a failing step, control would return here and set afterEnd.
            on([&] { rt.End(); });
            afterEnd = true;
        });
        QVERIFY(!afterEnd);
        QVERIFY(fakes.messageBox->shown.empty());
        QCOMPARE(fakes.programExit->statuses, std::vector<int>{0});
    }

    void msgBoxIsTitledWithTheApplicationTitle()
    {
        FakeServices fakes;
        Runtime rt({QStringLiteral("Orvanto"), 1, 0, 8}, fakes.take());
        // Only the prompt is passed, so the title checked below has to come from the runtime's
        // application data.
        rt.MsgBox(QStringLiteral("Favor insertar Disco"));
        QCOMPARE(fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(fakes.messageBox->shown[0].prompt, QStringLiteral("Favor insertar Disco"));
        QCOMPARE(fakes.messageBox->shown[0].title, QStringLiteral("Orvanto"));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output must be included after it.
QTEST_MAIN(ErrorModesTest)
#include "ErrorModesTest.moc"
