// SPDX-License-Identifier: MIT
// A double click on a label, an image, a picture box, the window's own surface or an entry of a list
// raises Click once and then DblClick, never a second Click; a single click raises only
// Click, and two clicks far apart in time are two clicks. The second press of a double click
// that lands in another window (a dialog opened by the first click) is no click there.
#include "FakeServices.h"
#include "ListEntries.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "core/Runtime.h"
#include "forms/Form.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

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

// The spies on a control's Click and DblClick, whichever runtime class it is.
struct Spies {
    std::unique_ptr<QSignalSpy> click, dblClick;
    explicit Spies(QObject *o)
    {
        if (auto *label = qobject_cast<Label *>(o)) {
            click = std::make_unique<QSignalSpy>(label, &Label::Click);
            dblClick = std::make_unique<QSignalSpy>(label, &Label::DblClick);
        } else if (auto *image = qobject_cast<Image *>(o)) {
            click = std::make_unique<QSignalSpy>(image, &Image::Click);
            dblClick = std::make_unique<QSignalSpy>(image, &Image::DblClick);
        } else if (auto *box = qobject_cast<PictureBox *>(o)) {
            click = std::make_unique<QSignalSpy>(box, &PictureBox::Click);
            dblClick = std::make_unique<QSignalSpy>(box, &PictureBox::DblClick);
        } else if (auto *list = qobject_cast<EntryListView *>(o)) {
            click = std::make_unique<QSignalSpy>(list, &EntryListView::Click);
            dblClick = std::make_unique<QSignalSpy>(list, &EntryListView::DblClick);
        } else if (auto *form = qobject_cast<Form *>(o)) {
            click = std::make_unique<QSignalSpy>(form, &Form::Click);
            dblClick = std::make_unique<QSignalSpy>(form, &Form::DblClick);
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
    // second press comes: that press is no click in it.
    void aSecondPressInAnotherWindowIsNoClickThere()
    {
        Clicks c;
        QVERIFY(c.open());
        QPushButton dialogButton(QStringLiteral("Tomar un color de la pantalla"));
        dialogButton.resize(200, 30);
        dialogButton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogButton));
        QSignalSpy pressed(&dialogButton, &QPushButton::clicked);
        const auto send = [](QWidget *to, QEvent::Type type, QPoint at) {
            QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(to, &event);
        };
        const QPoint surface = c.at(QStringLiteral("surface"));
        const QPoint button = dialogButton.rect().center();
        // As the window system delivers a double click: press, release, double click, release.
        send(c.form.get(), QEvent::MouseButtonPress, surface);
        send(c.form.get(), QEvent::MouseButtonRelease, surface);
        send(&dialogButton, QEvent::MouseButtonDblClick, button);
        send(&dialogButton, QEvent::MouseButtonRelease, button);
        QCOMPARE(pressed.count(), 0);
        QVERIFY(!dialogButton.isDown());
        // A click of its own there is a click.
        send(&dialogButton, QEvent::MouseButtonPress, button);
        send(&dialogButton, QEvent::MouseButtonRelease, button);
        QCOMPARE(pressed.count(), 1);

        // A click on the surface, a key in the other window (a dialog the click opened,
        // closed with Enter), and a second press soon after on the surface: that press
        // begins a click of its own, as the user meant it.
        const Spies surfaceSpies(c.form.get());
        send(c.form.get(), QEvent::MouseButtonPress, surface);
        send(c.form.get(), QEvent::MouseButtonRelease, surface);
        QTest::keyClick(&dialogButton, Qt::Key_Return);
        send(c.form.get(), QEvent::MouseButtonDblClick, surface);
        send(c.form.get(), QEvent::MouseButtonRelease, surface);
        QCOMPARE(surfaceSpies.click->count(), 2);
        QCOMPARE(surfaceSpies.dblClick->count(), 0);
    }
};

QTEST_MAIN(DoubleClickTest)
#include "DoubleClickTest.moc"
