// SPDX-License-Identifier: MIT
// The About dialog as the user meets it: its texts, colours and pictures, the
// lifecycle from "Acerca de.." to "Aceptar" and the close box, the hover colours
// under real mouse moves, Enter and Esc, the hidden system button and the link.
#include "BuildSettings.h"
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"
#include "pictures/FilePictureLoader.h"

#include <QSignalSpy>
#include <QtTest>

using testing_support::FakeServices;

namespace {

constexpr base::ColorValue kBlue = 0x00FF0000;
constexpr base::ColorValue kRed = 0x000000FF;

// The program started, with the About dialog opened as the user opens it.
struct Opened {
    FakeServices fakes;
    app::Application app{fakes.take()};
    browser::Form1 *main = nullptr;
    about::frmAbout *about = nullptr;

    bool open()
    {
        app.start();
        main = app.runtime().forms().find<browser::Form1>();
        pressAcercaDe();
        about = app.runtime().forms().find<about::frmAbout>();
        return about && QTest::qWaitForWindowExposed(about) && QTest::qWaitForWindowActive(about);
    }
    void pressAcercaDe() { QTest::mouseClick(main->Command1, Qt::LeftButton, {}, main->Command1->rect().center()); }
    about::frmAbout *loaded() { return app.runtime().forms().find<about::frmAbout>(); }
};

// A move of the pointer to `at` in the dialog, delivered as the window system does.
void pointTo(about::frmAbout &about, QPoint at)
{
    QTest::mouseMove(about.windowHandle(), at);
}

void clickAt(QWidget &window, QPoint at)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

QPoint centreIn(const QWidget &about, const QWidget &control)
{
    return control.mapTo(&about, control.rect().center());
}

// A point of the separator line that no other control covers: the description
// label reaches down over the line's row except near its left end.
QPoint bareLinePoint(const about::frmAbout &about)
{
    const QLine line = about.Line1->endPoints();
    for (int x = line.x1(); x <= line.x2(); ++x) {
        const QPoint p(x, line.y1());
        if (!about.childAt(p))
            return p;
    }
    return {};
}

bool isCentredOnScreen(const QWidget &window)
{
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    const QPoint offset = window.geometry().center() - screenCentre;
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
}

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void theDialogIsBuiltAsDefined()
    {
        Opened s;
        QVERIFY(s.open());
        about::frmAbout &about = *s.about;
        // A fixed dialog frame with a close box only, and the client area of the definition.
        QCOMPARE(about.size(), QSize(396, 237));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!about.windowIcon().isNull());
        QVERIFY(!about.parentWidget()); // no owner

        // The box picture, 32 x 32 inside a one-pixel border, on the scroll-bar colour.
        QCOMPARE(about.picIcon->geometry(), QRect(16, 16, 34, 34));
        QCOMPARE(about.picIcon->contentsRect().size(), QSize(32, 32));
        QCOMPARE(about.picIcon->BackColor(), base::SystemColor::ScrollBars);
        QVERIFY(about.picIcon->picture());

        QCOMPARE(about.cmdOK->text(), QStringLiteral("Aceptar"));
        QCOMPARE(about.cmdOK->geometry(), QRect(288, 175, 100, 55));
        QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("&Info. del sistema..."));
        QVERIFY(about.cmdOK->geometry().contains(about.cmdSysInfo->geometry()));
        QCOMPARE(about.Line1->endPoints(), QLine(6, 144, 377, 144));
        QCOMPARE(about.Line1->BorderColor(), base::ColorValue(0x00808080));

        QCOMPARE(about.lblDescription->text(),
                 QStringLiteral("Orvanto es un programa que permite ver los \u00ecconos que hay en su computadora  en "
                                "tres tama\u00f1os diferentes. Normal , grande para ver los detalles y peque\u00f1o "
                                "para ver como se veria en un programa."));
        QCOMPARE(about.lblDisclaimer->text(),
                 QStringLiteral("Autor: ") + QString::fromUtf8(orvanto::build::kAuthorName) +
                     QStringLiteral("   E-Mail: ") + QString::fromUtf8(orvanto::build::kAuthorEmail) +
                     QStringLiteral("  Se necesitan sugerencias y Comentarios para mejorar este programa."));
        QCOMPARE(about.lblDisclaimer->toolTip(), QStringLiteral("Click para visitar mi Website"));

        // Colours, fonts, alignment and wrapping of the labels.
        QCOMPARE(about.lblDescription->ForeColor(), base::ColorValue(0));
        QCOMPARE(about.lblTitle->ForeColor(), base::ColorValue(0));
        QCOMPARE(about.lblVersion->ForeColor(), base::SystemColor::ButtonText);
        QCOMPARE(about.lblDisclaimer->ForeColor(), kBlue);
        for (const controls::Label *label : {about.lblTitle, about.lblVersion})
            QCOMPARE(label->font().pixelSize(), 18); // 13.5 pt at 96 dpi
        for (const controls::Label *label : {about.lblDescription, about.lblDisclaimer})
            QCOMPARE(label->font().pixelSize(), 13); // 9.75 pt
        for (const controls::Label *label :
             {about.lblTitle, about.lblVersion, about.lblDescription, about.lblDisclaimer}) {
            QVERIFY(label->font().bold());
            QVERIFY(!label->font().italic() && !label->font().underline());
        }
        QVERIFY(about.lblDescription->wordWrap() && about.lblDisclaimer->wordWrap());
        QVERIFY(about.lblDescription->alignment() & Qt::AlignLeft);
        QVERIFY(about.lblDisclaimer->alignment() & Qt::AlignHCenter);
    }

    // The separator shows whole, from end to end, though the description's opaque
    // background reaches one pixel over its row: every pixel of its span is grey.
    void theSeparatorIsDrawnWhole()
    {
        Opened s;
        QVERIFY(s.open());
        about::frmAbout &about = *s.about;
        const QLine line = about.Line1->endPoints();
        QVERIFY(about.lblDescription->geometry().contains(QPoint(line.x1() + 20, line.y1())));
        const qreal ratio = about.devicePixelRatioF();
        const QImage shot = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int n = qRound(ratio);
        for (int x = line.x1(); x <= line.x2(); ++x)
            for (int d = 0; d < n * n; ++d) {
                const QRgb px = shot.pixel(x * n + d % n, line.y1() * n + d / n);
                QVERIFY2(px == qRgb(0x80, 0x80, 0x80),
                         qPrintable(QStringLiteral("x %1: %2").arg(x).arg(QColor(px).name())));
            }
        // Not a grey band: the rows above and below are the dialog's own.
        for (int y : {line.y1() - 1, line.y1() + 1})
            QVERIFY(shot.pixel(line.x1() * n, y * n) != qRgb(0x80, 0x80, 0x80));
    }

    void theLoadTextsAreTheOnlyOnesEverShown()
    {
        // What the window and its labels show at the very moment it first appears.
        struct FirstShow : QObject {
            QStringList seen;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && seen.isEmpty())
                    if (auto *about = qobject_cast<about::frmAbout *>(watched))
                        seen = {about->windowTitle(), about->lblTitle->text(), about->lblVersion->text()};
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        Opened s;
        QVERIFY(s.open());
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.seen, QStringList({QStringLiteral("Acerca de Orvanto"), QStringLiteral("Orvanto"),
                                          QStringLiteral("Versi\u00f3n 1.0.8")}));
    }

    void theLifecycleStepByStep()
    {
        Opened s;
        QVERIFY(s.open());
        about::frmAbout *about = s.about;

        // Loaded from its definition: centred, author line blue, the focus on "Aceptar".
        QVERIFY(isCentredOnScreen(*about));
        QCOMPARE(about->lblDisclaimer->ForeColor(), kBlue);
        QCOMPARE(QApplication::focusWidget(), about->cmdOK);

        // The user moves it and points at the author line; Esc hides it with the line red.
        about->move(40, 50);
        const QRect moved = about->geometry();
        pointTo(*about, centreIn(*about, *about->lblDisclaimer));
        QCOMPARE(about->lblDisclaimer->ForeColor(), kRed);
        about->lblVersion->setCaption(QStringLiteral("marked")); // shows whether Load runs again
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
        QCOMPARE(s.loaded(), about);
        QTRY_VERIFY(s.main->isActiveWindow());

        // "Acerca de.." shows it as it was left: same place, red, Load not run again.
        s.pressAcercaDe();
        QCOMPARE(s.loaded(), about);
        QVERIFY(about->isVisible());
        QTRY_VERIFY(about->isActiveWindow());
        QCOMPARE(about->geometry(), moved);
        QCOMPARE(about->lblDisclaimer->ForeColor(), kRed);
        QCOMPARE(about->lblVersion->text(), QStringLiteral("marked"));

        // While it is open the main window can come in front; "Acerca de.." brings it back.
        s.main->activateWindow();
        QTRY_VERIFY(s.main->isActiveWindow());
        QVERIFY(about->isVisible());
        s.pressAcercaDe();
        QCOMPARE(s.loaded(), about);
        QTRY_VERIFY(about->isActiveWindow());

        // "Aceptar" hides it and brings the main window to the front.
        QTest::mouseClick(about->cmdOK, Qt::LeftButton, {}, about->cmdOK->rect().center());
        QVERIFY(!about->isVisible());
        QCOMPARE(s.loaded(), about);
        QTRY_VERIFY(s.main->isActiveWindow());

        // The close box unloads it: the next one is built afresh, centred and blue.
        s.pressAcercaDe();
        QTRY_VERIFY(about->isActiveWindow());
        about->close();
        QVERIFY(!s.loaded());
        s.pressAcercaDe();
        about::frmAbout *fresh = s.loaded();
        QVERIFY(fresh);
        QVERIFY(fresh->isVisible());
        QVERIFY(isCentredOnScreen(*fresh));
        QCOMPARE(fresh->lblDisclaimer->ForeColor(), kBlue);
        QCOMPARE(fresh->lblVersion->text(), QStringLiteral("Versi\u00f3n 1.0.8"));

        // The program's end takes the dialog with it; nothing was reported on the way.
        QTest::mouseClick(s.main->Command2, Qt::LeftButton, {}, s.main->Command2->rect().center());
        QVERIFY(!fresh->isVisible());
        QCOMPARE(s.fakes.programExit->statuses, std::vector<int>{0});
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void enterAndEscapeActAsAceptarWhereverTheFocusIs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        for (const auto &[key, name] : {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Enter, "keypad Enter"},
                                        std::pair{Qt::Key_Escape, "Esc"}}) {
            for (const char *focus : {"cmdOK", "picIcon"})
                QTest::addRow("%s on %s", name, focus) << int(key) << QString::fromLatin1(focus);
        }
    }

    void enterAndEscapeActAsAceptarWhereverTheFocusIs()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        Opened s;
        QVERIFY(s.open());
        QWidget *target = s.about->findChild<QWidget *>(focus);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QSignalSpy aceptar(s.about->cmdOK, &controls::CommandButton::Click);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(aceptar.count(), 1);
        QVERIFY(!s.about->isVisible());
        QCOMPARE(s.loaded(), s.about);
        QTRY_VERIFY(s.main->isActiveWindow());
    }

    void theHoverRule_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("isSurface");
        // From red and from blue: the colour after one move over the place.
        QTest::addColumn<base::ColorValue>("afterRed");
        QTest::addColumn<base::ColorValue>("afterBlue");
        QTest::newRow("bare surface") << "surface" << true << kBlue << kBlue;
        QTest::newRow("separator line") << "Line1" << true << kBlue << kBlue;
        QTest::newRow("author line, a corner") << "lblDisclaimer top left" << false << kRed << kRed;
        QTest::newRow("author line, far from its letters") << "lblDisclaimer bottom right" << false << kRed << kRed;
        QTest::newRow("picture box") << "picIcon" << false << kRed << kBlue;
        QTest::newRow("Aceptar") << "cmdOK" << false << kRed << kBlue;
        QTest::newRow("description") << "lblDescription" << false << kRed << kBlue;
        QTest::newRow("title") << "lblTitle" << false << kRed << kBlue;
        QTest::newRow("version") << "lblVersion" << false << kRed << kBlue;
        QTest::newRow("outside the window") << "outside" << false << kRed << kBlue;
    }

    void theHoverRule()
    {
        QFETCH(QString, place);
        QFETCH(bool, isSurface);
        QFETCH(base::ColorValue, afterRed);
        QFETCH(base::ColorValue, afterBlue);
        Opened s;
        QVERIFY(s.open());
        about::frmAbout &about = *s.about;
        // The window system reports no move without motion: every move here goes
        // somewhere else than the one before.
        const QPoint surface(4, 4);
        const QPoint otherSurface(about.width() - 4, 4);
        QVERIFY(!about.childAt(surface) && !about.childAt(otherSurface));
        QPoint at;
        if (place == QLatin1String("surface"))
            at = otherSurface;
        else if (place == QLatin1String("Line1"))
            at = bareLinePoint(about);
        else if (place == QLatin1String("lblDisclaimer top left"))
            at = about.lblDisclaimer->geometry().topLeft();
        else if (place == QLatin1String("lblDisclaimer bottom right"))
            at = about.lblDisclaimer->geometry().bottomRight();
        else if (place != QLatin1String("outside"))
            at = centreIn(about, *about.findChild<QWidget *>(place));
        if (place == QLatin1String("Line1")) {
            QVERIFY(!at.isNull());
            QVERIFY(about.Line1->geometry().contains(at));
        }

        pointTo(about, QPoint(-50, -50));
        for (const auto &[start, expected] : {std::pair{kRed, afterRed}, std::pair{kBlue, afterBlue}}) {
            pointTo(about, start == kRed ? centreIn(about, *about.lblDisclaimer) : surface);
            QCOMPARE(about.lblDisclaimer->ForeColor(), start);
            QSignalSpy onSurface(about.mouse(), &controls::ClickTracker::MouseMove);
            if (place == QLatin1String("outside"))
                QTest::mouseMove(s.main->windowHandle(), QPoint(start == kRed ? 5 : 6, 5)); // onto another window
            else
                pointTo(about, at);
            QCOMPARE(about.lblDisclaimer->ForeColor(), expected);
            QCOMPARE(onSurface.count() > 0, isSurface);
        }
    }

    void thePointers()
    {
        Opened s;
        QVERIFY(s.open());
        about::frmAbout &about = *s.about;
        QCOMPARE(about.cmdOK->cursor().shape(), Qt::WaitCursor);
        // The hand cursor, as the runtime reads it from the program's resources.
        const QCursor hand = about.lblDisclaimer->cursor();
        QCOMPARE(hand.shape(), Qt::BitmapCursor);
        const pictures::PicturePtr cursor = pictures::FilePictureLoader::read(QStringLiteral(":/orvanto/hand.cur"));
        QCOMPARE(hand.hotSpot(), cursor->natural().hotSpot);
        QCOMPARE(hand.hotSpot(), QPoint(12, 1)); // the tip of the index finger
        QCOMPARE(hand.pixmap().toImage().convertToFormat(cursor->natural().image.format()), cursor->natural().image);
        // It covers the label's whole rectangle: nothing else lies over any of it.
        const QRect r = about.lblDisclaimer->geometry();
        for (const QPoint &p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            QCOMPARE(about.childAt(p), about.lblDisclaimer);
    }

    void theSystemButtonCannotBeReached()
    {
        Opened s;
        QVERIFY(s.open());
        about::frmAbout &about = *s.about;
        QVERIFY(!about.cmdSysInfo->isVisible());
        QSignalSpy sysInfo(about.cmdSysInfo, &controls::CommandButton::Click);

        // Tab goes round "Aceptar" and the picture box only.
        QStringList cycle;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            cycle << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(cycle, QStringList({"picIcon", "cmdOK", "picIcon", "cmdOK"}));

        // Its access key does nothing.
        QTest::keyClick(&about, Qt::Key_I, Qt::AltModifier);
        QVERIFY(about.isVisible());

        // A click on its place is a click on "Aceptar", which lies beneath.
        clickAt(about, centreIn(about, *about.cmdSysInfo));
        QVERIFY(!about.isVisible());
        QCOMPARE(sysInfo.count(), 0);
        QVERIFY(s.fakes.registry->openRequests().empty());
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void theSystemButtonOnceShownRunsTheLauncher()
    {
        Opened s;
        QVERIFY(s.open());
        s.about->cmdSysInfo->show();
        clickAt(*s.about, centreIn(*s.about, *s.about->cmdSysInfo));
        QVERIFY(!s.fakes.registry->openRequests().empty());
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1)); // the registry here is empty
        QVERIFY(s.about->isVisible());
    }

    void theAuthorLineOpensTheWebsite_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("the desktop cannot open it") << false;
    }

    void theAuthorLineOpensTheWebsite()
    {
        QFETCH(bool, opens);
        Opened s;
        s.fakes.urlOpener->succeed = opens;
        QVERIFY(s.open());
        clickAt(*s.about, s.about->lblDisclaimer->geometry().topLeft() + QPoint(2, 2));
        QCOMPARE(s.fakes.urlOpener->opened, QStringList{QString::fromUtf8(orvanto::build::kWebsite)});
        // Either way nothing is reported and the dialog stays as it was.
        QVERIFY(s.fakes.messageBox->shown.empty());
        QVERIFY(s.about->isVisible());
        QVERIFY(!s.app.runtime().isEnding());
    }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
