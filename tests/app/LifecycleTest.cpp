// SPDX-License-Identifier: MIT
// The windows through a typical run: start-up, About shown, hidden, shown again,
// closed and rebuilt, the test window opened and closed, and the end.
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/CommandButton.h"
#include "controls/Image.h"
#include "controls/PictureBox.h"
#include "services/QtMessageBoxService.h"
#include "testwindow/Form2.h"

#include <QMessageBox>

#include <QtTest>

using testing_support::FakeServices;

namespace {
enum class State { NotLoaded, Hidden, Visible };

template <class T> State stateOf(core::FormRegistry &forms)
{
    T *form = forms.find<T>();
    if (!form)
        return State::NotLoaded;
    return form->isVisible() ? State::Visible : State::Hidden;
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void startUpLoadsTheMainWindowAndTheHiddenTestWindow()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        auto &forms = app.runtime().forms();
        QCOMPARE(stateOf<browser::Form1>(forms), State::NotLoaded);
        app.start();
        QCOMPARE(stateOf<browser::Form1>(forms), State::Visible);
        QCOMPARE(stateOf<testwindow::Form2>(forms), State::Hidden);
        QCOMPARE(stateOf<about::frmAbout>(forms), State::NotLoaded);
        browser::Form1 &main = *forms.find<browser::Form1>();
        QCOMPARE(main.windowTitle(), QStringLiteral("Orvanto   Versi\u00f3n 1.0.8"));
        QTRY_VERIFY(main.isActiveWindow());
    }

    void walkThroughATypicalRun()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        auto &forms = app.runtime().forms();
        app.start();
        browser::Form1 &main = *forms.find<browser::Form1>();
        auto expect = [&](State f1, State f2, State about, const char *moment) {
            QVERIFY2(stateOf<browser::Form1>(forms) == f1, moment);
            QVERIFY2(stateOf<testwindow::Form2>(forms) == f2, moment);
            QVERIFY2(stateOf<about::frmAbout>(forms) == about, moment);
        };

        click(main.Command1); // "Acerca de.."
        expect(State::Visible, State::Hidden, State::Visible, "after Acerca de..");
        about::frmAbout *about = forms.find<about::frmAbout>();
        QCOMPARE(about->windowTitle(), QStringLiteral("Acerca de Orvanto"));
        QTRY_VERIFY(about->isActiveWindow());

        // Something set on the loaded dialog survives hiding and showing: Load does not run again.
        about->setWindowTitle(QStringLiteral("marked"));
        click(about->cmdOK); // "Aceptar"
        expect(State::Visible, State::Hidden, State::Hidden, "after Aceptar");
        QTRY_VERIFY(main.isActiveWindow());

        click(main.Command1);
        expect(State::Visible, State::Hidden, State::Visible, "after Acerca de.. once more");
        QCOMPARE(forms.find<about::frmAbout>(), about); // one instance
        QCOMPARE(about->windowTitle(), QStringLiteral("marked"));
        QTRY_VERIFY(about->isActiveWindow());

        // Show on a visible window only brings it to the front.
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        click(main.Command1);
        QCOMPARE(forms.find<about::frmAbout>(), about);
        QTRY_VERIFY(about->isActiveWindow());

        // The user's close unloads the dialog; the next reference builds it afresh.
        about->close();
        expect(State::Visible, State::Hidden, State::NotLoaded, "after closing the About dialog");
        click(main.Command1);
        QVERIFY(forms.find<about::frmAbout>());
        QCOMPARE(forms.find<about::frmAbout>()->windowTitle(), QStringLiteral("Acerca de Orvanto"));

        // The normal preview opens the test window once the panel has gone.
        main.Picture1->hide();
        click(main.Image1);
        expect(State::Visible, State::Visible, State::Visible, "after a click on Image1");
        QTRY_VERIFY(forms.find<testwindow::Form2>()->isActiveWindow());

        // "Cerrar" ends the program at once: every window goes, exit status 0.
        click(main.Command2);
        QVERIFY(app.runtime().isEnding());
        QCOMPARE(fakes.programExit->statuses, std::vector<int>{0});
        QVERIFY(!main.isVisible());
        QVERIFY(!forms.find<testwindow::Form2>()->isVisible());
        QVERIFY(!forms.find<about::frmAbout>()->isVisible());
        QVERIFY(fakes.messageBox->shown.empty());
    }

    void closingTheMainWindowEndsTheProgramWithoutAnyCloseHandling()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        auto &forms = app.runtime().forms();
        app.start();
        browser::Form1 &main = *forms.find<browser::Form1>();
        main.Picture1->hide();
        click(main.Image1);
        testwindow::Form2 *test = forms.find<testwindow::Form2>();
        QVERIFY(test->isVisible());
        main.close();
        QCOMPARE(fakes.programExit->statuses, std::vector<int>{0});
        QVERIFY(!test->isVisible());
        QCOMPARE(forms.find<testwindow::Form2>(), test); // nothing was unloaded by a close handler
    }

    // Show brings back a window the user minimised: the About dialog, which has no
    // task-bar entry, and the test window.
    void showRestoresAMinimisedWindow()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        auto &forms = app.runtime().forms();
        app.start();
        browser::Form1 &main = *forms.find<browser::Form1>();
        click(main.Command1);
        main.Picture1->hide();
        click(main.Image1);
        for (forms::Form *form :
             std::initializer_list<forms::Form *>{forms.find<about::frmAbout>(), forms.find<testwindow::Form2>()}) {
            form->showMinimized();
            QTRY_VERIFY(form->isMinimized());
            form->Show();
            QTRY_VERIFY2(!form->isMinimized(), qPrintable(form->objectName()));
            QVERIFY(form->isVisible());
            QTRY_VERIFY2(form->isActiveWindow(), qPrintable(form->objectName()));
        }
    }

    // A user tabs to a button and presses Enter, keypad Enter or Space: each presses it once.
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tabs");
        for (const auto &[key, name] : {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Enter, "keypad Enter"},
                                        std::pair{Qt::Key_Space, "Space"}}) {
            QTest::addRow("%s on Acerca de..", name) << int(key) << 3;
            QTest::addRow("%s on Cerrar", name) << int(key) << 4;
        }
    }

    void keysPressTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, tabs);
        FakeServices fakes;
        app::Application app(fakes.take());
        auto &forms = app.runtime().forms();
        app.start();
        browser::Form1 &main = *forms.find<browser::Form1>();
        QTRY_VERIFY(main.isActiveWindow());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const bool onAbout = tabs == 3;
        QCOMPARE(QApplication::focusWidget(), onAbout ? main.Command1 : main.Command2);
        QSignalSpy pressed(qobject_cast<controls::CommandButton *>(QApplication::focusWidget()),
                           &controls::CommandButton::Click);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(pressed.count(), 1);
        if (onAbout) {
            QCOMPARE(stateOf<about::frmAbout>(forms), State::Visible);
            QVERIFY(fakes.programExit->statuses.empty());
        } else {
            QCOMPARE(fakes.programExit->statuses, std::vector<int>{0});
            QVERIFY(!main.isVisible());
        }
    }

    // The real message box in the real event loop: closing it, the last window the toolkit
    // counts, leaves the program running; only End and the main window's close end it.
    // The system information's failure is the one message no user can reach.
    void closingARealMessageBoxLeavesTheProgramRunning()
    {
        FakeServices fakes;
        services::Services services = fakes.take();
        services.messageBox = std::make_unique<services::QtMessageBoxService>();
        app::Application app(std::move(services));
        app.start();
        about::frmAbout &about = app.runtime().forms().get<about::frmAbout>();
        about.Show();

        constexpr int kStillRunning = 42;
        QString seen;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            closer.stop();
            seen = box->text();
            QTest::keyClick(box, Qt::Key_Return);
            // Ends the loop itself, unless the toolkit ended it when the box closed.
            QTimer::singleShot(300, this, [] { QCoreApplication::exit(kStillRunning); });
        });
        closer.start();
        QTimer::singleShot(0, &about, [&] { about.StartSysInfo(); });
        QTimer::singleShot(20000, this, [] { QCoreApplication::exit(-1); });
        const int status = QApplication::exec();
        QCOMPARE(seen, QStringLiteral("La informaci\u00f3n del sistema no est\u00e1 disponible en este momento"));
        QCOMPARE(status, kStillRunning);
        QVERIFY(about.isVisible());
        QVERIFY(fakes.programExit->statuses.empty());
    }

    void thePanelHidesTheNormalPreviewUntilItIsGone()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        const QPoint atImage1 = main.Image1->geometry().center();
        QWidget *hit = main.childAt(atImage1);
        QVERIFY(hit == main.Picture1 || main.Picture1->isAncestorOf(hit));
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, atImage1); // routed as a real click
        QVERIFY(!app.runtime().forms().find<testwindow::Form2>()->isVisible());
    }
};

QTEST_MAIN(LifecycleTest)
#include "LifecycleTest.moc"
