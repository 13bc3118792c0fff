// SPDX-License-Identifier: MIT
// The main window as it opens: every control in its place and size, with its texts,
// fonts and tooltips; what lies above what; the tab cycle; the focus in the lists; what is
// drawn where. The same test runs at a scale factor of 2, where everything must be twice as
// large and in place.
#include "FakeServices.h"
#include "app/Application.h"
#include "base/ColorValue.h"
#include "browser/Form1.h"
#include "controls/CommandButton.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QFontInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testing_support::FakeServices;

namespace {

// The program started as a user starts it, with fakes for every outside effect.
struct Started {
    FakeServices fakes;
    app::Application app{fakes.take()};
    browser::Form1 *main = nullptr;

    Started()
    {
        app.start();
        main = app.runtime().forms().find<browser::Form1>();
    }
    testwindow::Form2 *testWindow() { return app.runtime().forms().find<testwindow::Form2>(); }
};

QColor background()
{
    return base::toQColor(base::SystemColor::ButtonFace);
}

// The window as drawn, in device pixels.
QImage shot(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Every device pixel of the layout pixel `p` (in the window's coordinates) has `colour`.
bool drawnAs(const QImage &image, QPoint p, const QColor &colour, qreal ratio, QString *seen = nullptr)
{
    const int n = qRound(ratio);
    for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx) {
            const QRgb px = image.pixel(p.x() * n + dx, p.y() * n + dy);
            if (px != colour.rgb()) {
                if (seen)
                    *seen = QColor(px).name();
                return false;
            }
        }
    return true;
}

QString nameAt(QWidget &form, QPoint p)
{
    QWidget *w = form.childAt(p);
    return w ? w->objectName() : QString();
}

} // namespace

class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The run at a scale factor of 2 must really be at 2, or it proves nothing.
        const QByteArray expected = qgetenv("ORVANTO_EXPECT_SCALE");
        if (!expected.isEmpty()) {
            Started s;
            QCOMPARE(s.main->devicePixelRatioF(), expected.toDouble());
        }
    }

    void windowSettings()
    {
        Started s;
        browser::Form1 &w = *s.main;
        QCOMPARE(w.size(), QSize(345, 218));
        QCOMPARE(w.windowTitle(), QStringLiteral("Orvanto   Versi\u00f3n 1.0.8"));
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Sizable: no fixed size.
        QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(w.palette().color(QPalette::Window), background());
        const QList<QSize> iconSizes = w.windowIcon().availableSizes();
        QVERIFY2(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)), "program icon");
    }

    void definitionOrder()
    {
        QStringList names;
        for (const core::ControlDef &def : browser::Form1::Definition().controls)
            names << QString::fromLatin1(def.name);
        QCOMPARE(names, QStringList({"Picture1", "Image9", "Image8", "Image7", "Image6", "Image5", "Image4",
                                     "CommonDialog1", "Command2", "Command1", "File1", "Dir1", "Drive1", "Image2",
                                     "Label2", "Image1", "Image3", "Line1", "Label1"}));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("toolTip");
        const QString window = QStringLiteral("Form1");
        const QString panel = QStringLiteral("Picture1");
        QTest::newRow("Picture1") << "Picture1" << window << QRect(8, 40, 185, 121) << "" << 8.0 << false << "";
        QTest::newRow("Image9") << "Image9" << panel << QRect(128, 72, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Image8") << "Image8" << panel << QRect(72, 72, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Image7") << "Image7" << panel << QRect(16, 72, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Image6") << "Image6" << panel << QRect(128, 16, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Image5") << "Image5" << panel << QRect(72, 16, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Image4") << "Image4" << panel << QRect(16, 16, 32, 32) << "" << 8.0 << false << "";
        QTest::newRow("Command2") << "Command2" << window << QRect(32, 184, 65, 25) << "Cerrar" << 8.0 << false << "";
        QTest::newRow("Command1") << "Command1" << window << QRect(120, 184, 65, 25) << "Acerca de.." << 8.0 << false
                                  << "";
        QTest::newRow("File1") << "File1" << window << QRect(208, 112, 129, 97) << "" << 8.0 << false << "";
        QTest::newRow("Dir1") << "Dir1" << window << QRect(208, 40, 129, 66) << "" << 8.0 << false << "";
        QTest::newRow("Drive1") << "Drive1" << window << QRect(208, 8, 129, 21) << "" << 8.0 << false << "";
        QTest::newRow("Image2") << "Image2" << window << QRect(88, 40, 89, 89) << "" << 8.0 << false << "2.7 x";
        QTest::newRow("Label2") << "Label2" << window << QRect(48, 136, 118, 20) << "" << 12.0 << true << "";
        QTest::newRow("Image1") << "Image1" << window << QRect(24, 48, 33, 33) << "" << 8.0 << false << "Normal";
        QTest::newRow("Image3") << "Image3" << window << QRect(32, 104, 17, 17) << "" << 8.0 << false << "Reducido";
        QTest::newRow("Line1") << "Line1" << window << QRect(8, 168, 193, 1) << "" << 8.0 << false << "";
        QTest::newRow("Label1") << "Label1" << window << QRect(16, 8, 153, 24) << "Orvanto." << 13.5 << true << "";
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, pixels);
        QFETCH(QString, caption);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QString, toolTip);
        Started s;
        auto *w = s.main->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(w->geometry(), pixels);
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        QCOMPARE(w->toolTip(), toolTip);
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), caption);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            QCOMPARE(button->text(), caption);
        else
            QVERIFY(caption.isEmpty());
        // "MS Sans Serif" where it is installed, else the nearest sans-serif, at 96 dpi.
        const QFontInfo font(w->font());
        QVERIFY2(font.family() == QLatin1String("MS Sans Serif") || font.family() == QLatin1String("Liberation Sans"),
                 qPrintable(font.family()));
        QCOMPARE(font.pixelSize(), qRound(points * 96 / 72));
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic());
    }

    void controlSettings()
    {
        Started s;
        browser::Form1 &w = *s.main;
        // The panel: flat, no border, the window's colour, no picture of its own.
        QCOMPARE(w.Picture1->frameShape(), QFrame::NoFrame);
        QCOMPARE(w.Picture1->contentsRect(), w.Picture1->rect());
        QCOMPARE(w.Picture1->palette().color(QPalette::Window), background());
        QVERIFY(!w.Picture1->picture());
        // Labels: on an opaque background in the window's colour, in the button-text colour.
        for (controls::Label *label : {w.Label1, w.Label2}) {
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), background());
            QCOMPARE(label->palette().color(QPalette::WindowText), base::toQColor(base::SystemColor::ButtonText));
            QVERIFY(!label->wordWrap());
        }
        QCOMPARE(w.Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(w.Label2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // The previews are empty and stretch what they are given; the samples carry their pictures.
        for (controls::Image *preview : {w.Image1, w.Image2, w.Image3}) {
            QVERIFY(!preview->picture());
            QVERIFY(preview->Stretch());
        }
        for (const char *sample : {"Image4", "Image5", "Image6", "Image7", "Image8", "Image9"}) {
            auto *image = w.control<controls::Image>(sample);
            QVERIFY2(image->picture(), sample);
            QVERIFY(!image->Stretch());
        }
        // Image6 shows the program icon: the same images as the window icon.
        QCOMPARE(w.control<controls::Image>("Image6")->picture()->everyImage().size(), std::size_t(2));
        // No button is the window's default, none has an access key.
        for (controls::CommandButton *b : {w.Command1, w.Command2}) {
            QVERIFY(!b->isDefault() && !b->autoDefault());
            QVERIFY(!b->text().contains(QLatin1Char('&')));
        }
        auto *line = w.findChild<controls::Line *>(QStringLiteral("Line1"));
        QCOMPARE(line->endPoints(), QLine(8, 168, 200, 168));
        QCOMPARE(line->BorderColor(), base::SystemColor::WindowText);
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // The panel, buttons and lists lie above what is drawn; while the panel is visible it
    // covers the previews and the count label and takes their clicks.
    void stacking()
    {
        Started s;
        browser::Form1 &w = *s.main;
        for (QWidget *beneath : std::initializer_list<QWidget *>{w.Image1, w.Image2, w.Image3, w.Label2}) {
            QWidget *hit = w.childAt(beneath->geometry().center());
            QVERIFY2(hit == w.Picture1 || w.Picture1->isAncestorOf(hit), qPrintable(beneath->objectName()));
        }
        for (const char *windowed : {"Command1", "Command2", "Drive1", "Dir1", "File1"}) {
            QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(windowed));
            QWidget *hit = w.childAt(c->geometry().center());
            QVERIFY2(hit == c || c->isAncestorOf(hit), windowed);
        }
        QCOMPARE(nameAt(w, {16, 8} /* Label1 */), QStringLiteral("Label1"));
        w.Picture1->hide();
        QCOMPARE(nameAt(w, w.Image1->geometry().center()), QStringLiteral("Image1"));
        QCOMPARE(nameAt(w, w.Image3->geometry().center()), QStringLiteral("Image3"));
        QCOMPARE(nameAt(w, w.Label2->geometry().topLeft()), QStringLiteral("Label2"));
        QCOMPARE(nameAt(w, w.Image2->geometry().bottomRight()), QStringLiteral("Image2"));
    }

    // Before the first icon is accepted, a click where Image1 lies hits the panel: the test
    // window stays hidden. Once the panel is gone the same click opens it.
    void clickAtImage1HitsThePanel()
    {
        Started s;
        browser::Form1 &w = *s.main;
        const QPoint atImage1 = w.Image1->geometry().center();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, atImage1);
        QVERIFY(!s.testWindow()->isVisible());
        w.Picture1->hide();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, atImage1);
        QVERIFY(s.testWindow()->isVisible());
    }

    void tabCycle()
    {
        Started s;
        browser::Form1 &w = *s.main;
        QTRY_VERIFY(w.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), w.Drive1);
        auto cycle = [&](int presses) {
            QStringList visited;
            for (int i = 0; i < presses; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget()->objectName();
            }
            return visited;
        };
        QCOMPARE(cycle(6), QStringList({"Dir1", "File1", "Command1", "Command2", "Picture1", "Drive1"}));
        w.Picture1->hide();
        QCOMPARE(cycle(5), QStringList({"Dir1", "File1", "Command1", "Command2", "Drive1"}));
    }

    // A list with the keyboard focus shows it: a focus rectangle across the list, on the
    // current entry (the drive shown, the open folder) or on the first file where none is
    // chosen yet. The focus is moved without the Tab key, so no style's own keyboard cue
    // can stand in for it.
    void theFocusIsDrawnInEachList_data()
    {
        QTest::addColumn<QString>("list");
        for (const char *list : {"Drive1", "Dir1", "File1"})
            QTest::newRow(list) << QString::fromLatin1(list);
    }
    void theFocusIsDrawnInEachList()
    {
        QFETCH(QString, list);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char *name : {"a.ico", "b.ico"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Started s;
        browser::Form1 &w = *s.main;
        w.File1->setPath(folder.path());
        QTRY_VERIFY(w.isActiveWindow());
        QWidget *control = w.findChild<QWidget *>(list);
        w.Command1->setFocus(Qt::OtherFocusReason);
        QVERIFY(!control->hasFocus());
        const QImage unfocused = shot(*control);
        control->setFocus(Qt::OtherFocusReason);
        QVERIFY(control->hasFocus());
        const QImage focused = shot(*control);
        QCOMPARE(focused.size(), unfocused.size());

        // What changed is a frame around an entry (indented in the folder list) or the field:
        // at least an entry high and wide, plainly drawn on each of its four sides.
        QRect changed;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY2(!changed.isEmpty(), "the focus is not drawn");
        const qreal ratio = w.devicePixelRatioF();
        QVERIFY2(changed.width() >= 40 * ratio && changed.height() >= 10 * ratio,
                 qPrintable(QStringLiteral("changed %1 x %2 px").arg(changed.width()).arg(changed.height())));
        // Plainly: a side counts where a pixel changed by far, not a faint shade.
        const auto changedOn = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const QRgb a = focused.pixel(x, y), b = unfocused.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) >=
                        150)
                        return true;
                }
            return false;
        };
        const int t = qRound(2 * ratio); // the sides, a little thick so that dots land on them
        QVERIFY(changedOn(changed.left(), changed.top(), changed.right(), changed.top() + t));
        QVERIFY(changedOn(changed.left(), changed.bottom() - t, changed.right(), changed.bottom()));
        QVERIFY(changedOn(changed.left(), changed.top(), changed.left() + t, changed.bottom()));
        QVERIFY(changedOn(changed.right() - t, changed.top(), changed.right(), changed.bottom()));
    }

    void resizingMovesNothing()
    {
        Started s;
        browser::Form1 &w = *s.main;
        QHash<QString, QRect> before;
        const auto children = w.findChildren<QWidget *>();
        for (QWidget *c : children)
            before.insert(c->objectName() + QString::number(quintptr(c)), c->geometry());
        for (const QSize size : {QSize(600, 450), QSize(120, 90)}) {
            w.resize(size);
            QCOMPARE(w.size(), size);
            for (QWidget *c : children)
                QCOMPARE(c->geometry(), before.value(c->objectName() + QString::number(quintptr(c))));
        }
    }

    // What the window draws: the line one layout pixel thick, the panel's six pictures
    // exactly as their files hold them on the window's colour, the panel itself invisible.
    void drawing()
    {
        Started s;
        browser::Form1 &w = *s.main;
        const qreal ratio = w.devicePixelRatioF();
        const QImage image = shot(w);
        QCOMPARE(image.size(), QSize(345, 218) * ratio);
        const QColor text = base::toQColor(base::SystemColor::WindowText);
        QString seen;
        for (int x : {8, 9, 100, 199, 200})
            QVERIFY2(drawnAs(image, {x, 168}, text, ratio, &seen), qPrintable(QString::number(x) + ' ' + seen));
        for (QPoint p : {QPoint(7, 168), QPoint(201, 168), QPoint(100, 167), QPoint(100, 169)})
            QVERIFY(drawnAs(image, p, background(), ratio));
        // The panel's own surface: the window's colour right up to its edges.
        for (QPoint p : {QPoint(8, 40), QPoint(192, 40), QPoint(8, 160), QPoint(192, 160), QPoint(66, 100)})
            QVERIFY2(drawnAs(image, p, background(), ratio, &seen), qPrintable(seen));
        const struct {
            const char *file;
            QPoint at; // in the window
        } samples[] = {{"wastebin.ico", {24, 56}}, {"envelope.ico", {80, 56}}, {"program.ico", {136, 56}},
                       {"book.ico", {24, 112}},    {"figure.ico", {80, 112}},  {"cubes.ico", {136, 112}}};
        for (const auto &sample : samples) {
            QImageReader reader(QStringLiteral(":/orvanto/") + QLatin1String(sample.file));
            const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(icon.size(), QSize(32, 32));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QRgb px = icon.pixel(x, y);
                    const QColor expected = qAlpha(px) == 0 ? background() : QColor(px);
                    QVERIFY2(drawnAs(image, sample.at + QPoint(x, y), expected, ratio, &seen),
                             qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(sample.file).arg(x).arg(y).arg(seen)));
                }
        }
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "Form1LayoutTest.moc"
