// SPDX-License-Identifier: MIT
// A double click on a label, an image, a picture box, the window's own surface or an entry of a list
// raises Click once and then DblClick, never a second Click; a single click raises only
// Click, and two clicks far apart in time are two clicks. The second press of a double click
// that lands in another window (a dialog opened by the first click) is no click there, however
// the toolkit reports it.
#include "FakeServices.h"
#include "ListEntries.h"
#include "controls/Clickable.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/Label.h"
#include "core/Runtime.h"
#include "forms/Form.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

using namespace core;
using namespace controls;
using namespace forms;
using testing_support::FakeServices;

namespace {

// clang-format off
constexpr std::array kControls = {
    ControlDef{.name = "Label1", .kind = ControlKind::Label, .left = 150, .top = 150, .width = 1500, .height = 450, .caption = "Etiqueta"},
    ControlDef{.name = "Image1", .kind = ControlKind::Image, .left = 150, .top = 750, .width = 495, .height = 495, .stretch = true},
    ControlDef{.name = "Picture1", .kind = ControlKind::PictureBox, .left = 900, .top = 750, .width = 1200, .height = 900},
    ControlDef{.name = "File1", .kind = ControlKind::FileListBox, .left = 2250, .top = 150, .width = 1935, .height = 1455, .tabIndex = 1, .pattern = "*.ico"},
    ControlDef{.name = "Dir1", .kind = ControlKind::DirListBox, .left = 2250, .top = 1800, .width = 1935, .height = 1455, .tabIndex = 2},
};
// clang-format on

const FormDefinition kDefinition{.settings = {.caption = "Clics", .clientWidth = 4500, .clientHeight = 3600},
                                 .controls = kControls};

// A window of every control that takes clicks, in a folder made for the test.
struct Clicks {
    QTemporaryDir dir;
    FakeServices fakes;
    Runtime runtime{AppInfo{.Title = QStringLiteral("Orvanto"), .Major = 1, .Minor = 0, .Revision = 8}, fakes.take()};
    std::unique_ptr<Form> form;
    FileListBox *files = nullptr;
    DirListBox *dirs = nullptr;

    bool open()
    {
        if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("uno")) ||
            !QDir(dir.path()).mkpath(QStringLiteral("dos")))
            return false;
        for (const char *name : {"a.ico", "b.ico"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
        form = std::make_unique<Form>(runtime, "Clics", kDefinition);
        files = form->control<FileListBox>("File1");
        dirs = form->control<DirListBox>("Dir1");
        files->setPath(dir.path());
        dirs->setPath(dir.path());
        form->Show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    // The point in the window where a double click on the named place lands: a control's
    // centre, an entry of a list, or the bare surface.
    QPoint at(const QString &place) const
    {
        if (place == QLatin1String("surface"))
            return {form->width() - 5, form->height() - 5};
        if (place == QLatin1String("File1") || place == QLatin1String("Dir1")) {
            const auto *list = form->control<QAbstractItemView>(place.toLatin1().constData());
            const int row = list == dirs ? int(testing_support::entries(*dirs).indexOf(dir.filePath("uno"))) : 1;
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            return list->viewport()->mapTo(form.get(), rect.center());
        }
        const QWidget *control = form->findChild<QWidget *>(place);
        return control->mapTo(form.get(), control->rect().center());
    }

    QObject *raiser(const QString &place) const
    {
        return place == QLatin1String("surface") ? static_cast<QObject *>(form.get())
                                                 : form->findChild<QObject *>(place);
    }
};

// The spies on a control's Click and DblClick: those of a list, or of any surface's tracker.
struct Spies {
    std::unique_ptr<QSignalSpy> click, dblClick;
    explicit Spies(QObject *o)
    {
        if (auto *list = qobject_cast<EntryListView *>(o)) {
            click = std::make_unique<QSignalSpy>(list, &EntryListView::Click);
            dblClick = std::make_unique<QSignalSpy>(list, &EntryListView::DblClick);
        } else if (const auto *surface = dynamic_cast<Clickable *>(o)) {
            click = std::make_unique<QSignalSpy>(surface->mouse(), &ClickTracker::Click);
            dblClick = std::make_unique<QSignalSpy>(surface->mouse(), &ClickTracker::DblClick);
        }
    }
};

} // namespace

class DoubleClickTest : public QObject {
    Q_OBJECT

private slots:
    void aDoubleClickIsOneClickThenDblClick_data()
    {
        QTest::addColumn<QString>("place");
        for (const char *place : {"Label1", "Image1", "Picture1", "surface", "File1", "Dir1"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }

    void aDoubleClickIsOneClickThenDblClick()
    {
        QFETCH(QString, place);
        Clicks c;
        QVERIFY(c.open());
        const Spies spies(c.raiser(place));
        QVERIFY(spies.click && spies.dblClick);
        const QPoint at = c.at(place);
        QCOMPARE(c.form->childAt(at) ? c.form->childAt(at)->objectName() : QStringLiteral("surface"),
                 place == QLatin1String("File1") || place == QLatin1String("Dir1")
                     ? QStringLiteral("qt_scrollarea_viewport")
                     : place);

        // The window overload sends press, release, press, double click, release, as X does.
        QTest::mouseDClick(c.form->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(spies.click->count(), 1);
        QCOMPARE(spies.dblClick->count(), 1);

        // A single click later on: a click, and no double click.
        QTest::mouseClick(c.form->windowHandle(), Qt::LeftButton, {}, place == "Dir1" ? c.at(place) : at);
        QCOMPARE(spies.dblClick->count(), 1);
        QCOMPARE(spies.click->count(),
                 place == QLatin1String("File1") ? 1 : 2); // the file list's entry is chosen already
        QVERIFY(c.fakes.messageBox->shown.empty());
    }

    void theFolderListOpensTheFolderOnItsDoubleClick()
    {
        Clicks c;
        QVERIFY(c.open());
        QSignalSpy clicks(c.dirs, &DirListBox::Click);
        QSignalSpy changes(c.dirs, &DirListBox::Change);
        QTest::mouseDClick(c.form->windowHandle(), Qt::LeftButton, {}, c.at(QStringLiteral("Dir1")));
        QCOMPARE(c.dirs->Path(), c.dir.filePath(QStringLiteral("uno")));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clicks.count(), 1);
    }

    void aRightButtonDoubleClickIsNeither()
    {
        Clicks c;
        QVERIFY(c.open());
        const Spies spies(c.form->control<Label>("Label1"));
        QTest::mouseDClick(c.form->windowHandle(), Qt::RightButton, {}, c.at(QStringLiteral("Label1")));
        QCOMPARE(spies.click->count(), 0);
        QCOMPARE(spies.dblClick->count(), 0);
    }

    // A dialog opened by the first click of a double click lies under the pointer when the
    // second press comes: that press is no click in it, whether the toolkit reports it as the
    // double click or as a press of its own. A press later or elsewhere is a click there.
    void aSecondPressInAnotherWindowIsNoClickThere_data()
    {
        const QStyleHints *hints = QGuiApplication::styleHints();
        QTest::addColumn<int>("secondAs");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("reported as a double click") << int(QEvent::MouseButtonDblClick) << 50 << 0 << false;
        QTest::newRow("reported as a press") << int(QEvent::MouseButtonPress) << 50 << 0 << false;
        QTest::newRow("a press within the distance")
            << int(QEvent::MouseButtonPress) << 50 << hints->mouseDoubleClickDistance() << false;
        QTest::newRow("a press after the interval")
            << int(QEvent::MouseButtonPress) << hints->mouseDoubleClickInterval() + 1 << 0 << true;
        QTest::newRow("a press beyond the distance")
            << int(QEvent::MouseButtonPress) << 50 << hints->mouseDoubleClickDistance() + 1 << true;
    }

    void aSecondPressInAnotherWindowIsNoClickThere()
    {
        QFETCH(int, secondAs);
        QFETCH(int, delay);
        QFETCH(int, moved);
        QFETCH(bool, clicked);
        Clicks c;
        QVERIFY(c.open());
        QPushButton dialogButton(QStringLiteral("Tomar un color de la pantalla"));
        dialogButton.resize(200, 30);
        dialogButton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogButton));
        QSignalSpy pressed(&dialogButton, &QPushButton::clicked);
        const QPoint surface = c.at(QStringLiteral("surface"));
        const QPoint button = dialogButton.rect().center();
        const QPoint screenAt = c.form->mapToGlobal(surface);
        const quint64 first = 100000;
        // The first press and release on the surface; the second press and its release on
        // the button that has opened under the pointer, as the window system timed them.
        pressAndRelease(c.form.get(), QEvent::MouseButtonPress, surface, screenAt, first);
        const QPoint secondAt = screenAt + QPoint(moved, 0);
        pressAndRelease(&dialogButton, QEvent::Type(secondAs), button, secondAt, first + delay);
        QCOMPARE(pressed.count(), clicked ? 1 : 0);
        QCOMPARE(dialogButton.isDown(), false);
        // A click of its own there, later, is a click.
        const quint64 later = first + delay + 5000;
        pressAndRelease(&dialogButton, QEvent::MouseButtonPress, button, secondAt, later);
        QCOMPARE(pressed.count(), clicked ? 2 : 1);
    }

    // A double click on a dialog's button that closes the dialog with its first click: the
    // second press, reported as a press, lands on the window beneath and is no click there.
    void aSecondPressAfterTheFirstWindowClosedIsNoClick()
    {
        Clicks c;
        QVERIFY(c.open());
        const Spies surfaceSpies(c.form.get());
        const QPoint surface = c.at(QStringLiteral("surface"));
        const QPoint screenAt = c.form->mapToGlobal(surface);
        auto dialogButton = std::make_unique<QPushButton>(QStringLiteral("Aceptar"));
        dialogButton->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogButton.get()));
        const QPoint button = dialogButton->rect().center();
        pressAndRelease(dialogButton.get(), QEvent::MouseButtonPress, button, screenAt, 100000);
        dialogButton.reset();
        pressAndRelease(c.form.get(), QEvent::MouseButtonPress, surface, screenAt, 100050);
        QCOMPARE(surfaceSpies.click->count(), 0);
        // A click of its own there, later, is a click.
        pressAndRelease(c.form.get(), QEvent::MouseButtonPress, surface, screenAt, 105000);
        QCOMPARE(surfaceSpies.click->count(), 1);
    }

    // A click on the surface, a key in another window (a dialog the click opened, closed with
    // Enter), and a second press soon after on the surface: that press begins a click of its
    // own, as the user meant it.
    void aPressAfterAnotherWindowTookInputIsAClickOfItsOwn()
    {
        Clicks c;
        QVERIFY(c.open());
        QPushButton dialogButton(QStringLiteral("Aceptar"));
        dialogButton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogButton));
        const Spies surfaceSpies(c.form.get());
        const QPoint surface = c.at(QStringLiteral("surface"));
        const QPoint screenAt = c.form->mapToGlobal(surface);
        pressAndRelease(c.form.get(), QEvent::MouseButtonPress, surface, screenAt, 100000);
        QTest::keyClick(&dialogButton, Qt::Key_Return);
        pressAndRelease(c.form.get(), QEvent::MouseButtonDblClick, surface, screenAt, 100050);
        QCOMPARE(surfaceSpies.click->count(), 2);
        QCOMPARE(surfaceSpies.dblClick->count(), 0);
    }

private:
    // A left-button event as the window system delivers it: placed on the screen and timed.
    static void send(QWidget *to, QEvent::Type type, QPoint at, QPoint screenAt, quint64 timestamp)
    {
        QMouseEvent event(type, at, screenAt, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        event.setTimestamp(timestamp);
        QApplication::sendEvent(to, &event);
    }

    // A press (or the double click standing for one) and its release at the same time and place.
    static void pressAndRelease(QWidget *to, QEvent::Type press, QPoint at, QPoint screenAt, quint64 timestamp)
    {
        send(to, press, at, screenAt, timestamp);
        send(to, QEvent::MouseButtonRelease, at, screenAt, timestamp);
    }
};

QTEST_MAIN(DoubleClickTest)
#include "DoubleClickTest.moc"
