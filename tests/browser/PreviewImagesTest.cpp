// SPDX-License-Identifier: MIT
// Which image of an icon each preview draws, read from the drawn colours: one icon whose
// sizes are each drawn in a colour of their own. The normal and the reduced preview draw
// the image nearest to their size in device pixels; the enlarged one enlarges the very
// image the normal one draws, crisp; the test window's picture box keeps the picture's natural
// size (32 px) and draws the image made for that size in device pixels (the 64 px one at a
// scale of 2). The same test runs at a scale factor of 2.
#include "FakeServices.h"
#include "PreviewIcons.h"
#include "app/Application.h"
#include "base/ColorValue.h"
#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QTemporaryDir>
#include <QtTest>

#include <set>

using testing_support::FakeServices;

namespace {

const std::vector<PreviewIcons::Entry> kSixImages = PreviewIcons::sixImages(); // 16 ... 64 px, 256 px PNG

QColor colourOf(int size)
{
    for (const PreviewIcons::Entry &e : kSixImages) {
        if (e.size == size)
            return e.color;
    }
    return {};
}

// The program with an icon chosen in its file list.
struct Chosen {
    QTemporaryDir dir;
    FakeServices fakes;
    std::unique_ptr<app::Application> app;
    browser::Form1 *main = nullptr;

    bool choose(const std::vector<PreviewIcons::Entry> &entries)
    {
        if (!dir.isValid() ||
            !PreviewIcons::write(dir.filePath(QStringLiteral("icono.ico")), PreviewIcons::ico(entries)))
            return false;
        app = std::make_unique<app::Application>(fakes.take());
        app->start();
        main = app->runtime().forms().find<browser::Form1>();
        main->File1->setPath(dir.path());
        main->File1->setListIndex(0);
        return main->Image1->picture() != nullptr;
    }
};

} // namespace

class PreviewImagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray expected = qgetenv("ORVANTO_EXPECT_SCALE");
        if (!expected.isEmpty()) {
            Chosen c;
            QVERIFY(c.choose({{32, Qt::red}}));
            QCOMPARE(c.main->devicePixelRatioF(), expected.toDouble());
        }
    }

    void eachPreviewDrawsItsImage_data()
    {
        QTest::addColumn<bool>("onlyPng");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<int>("atScale1"); // the size of the image drawn
        QTest::addColumn<int>("atScale2");
        QTest::newRow("six sizes, Image1 (33 px)") << false << "Image1" << 32 << 64;
        QTest::newRow("six sizes, Image2 (89 px)") << false << "Image2" << 32 << 64;
        QTest::newRow("six sizes, Image3 (17 px)") << false << "Image3" << 16 << 32;
        QTest::newRow("six sizes, Picture1 of Prueba") << false << "Picture1" << 32 << 64;
        QTest::newRow("256 px PNG only, Image1") << true << "Image1" << 256 << 256;
        QTest::newRow("256 px PNG only, Image2") << true << "Image2" << 256 << 256;
        QTest::newRow("256 px PNG only, Image3") << true << "Image3" << 256 << 256;
        QTest::newRow("256 px PNG only, Picture1 of Prueba") << true << "Picture1" << 256 << 256;
    }

    void eachPreviewDrawsItsImage()
    {
        QFETCH(bool, onlyPng);
        QFETCH(QString, preview);
        QFETCH(int, atScale1);
        QFETCH(int, atScale2);
        Chosen c;
        QVERIFY(c.choose(onlyPng ? std::vector<PreviewIcons::Entry>{kSixImages.back()} : kSixImages));
        testwindow::Form2 &test = c.app->runtime().forms().get<testwindow::Form2>();
        const bool inTestWindow = preview == QLatin1String("Picture1");
        QWidget &window = inTestWindow ? static_cast<QWidget &>(test) : *c.main;
        QWidget *control = inTestWindow ? static_cast<QWidget *>(test.Picture1) : c.main->findChild<QWidget *>(preview);
        QVERIFY(control);
        const qreal ratio = window.devicePixelRatioF();
        const int size = ratio > 1.5 ? atScale2 : atScale1;
        const int n = qRound(ratio);

        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(control->mapTo(&window, QPoint(0, 0)) * n, control->size() * n);
        // Each image is a checkerboard of cells of size/8 inside a rim as wide: the middle
        // of the cell at (1, 1) has the image's own colour. A stretched image puts it at
        // 3/16 of the control's side; one at natural size at 3/16 of that size (the size of
        // the image drawn at a scale of 1).
        const int side = area.width();
        const QPoint cell =
            inTestWindow ? QPoint(3 * atScale1 / 16, 3 * atScale1 / 16) * n : QPoint(3 * side / 16, 3 * side / 16);
        const QColor drawn = shot.pixelColor(area.topLeft() + cell);
        QVERIFY2(drawn == colourOf(size),
                 qPrintable(QStringLiteral("drew %1 at %2, %3, not the colour of the %4 px image (%5)")
                                .arg(drawn.name())
                                .arg(cell.x())
                                .arg(cell.y())
                                .arg(size)
                                .arg(colourOf(size).name())));

        // Enlarged or at its size, an image stays crisp: no pixel of the control is a blend
        // of its colour, the black cells and the background behind its rim (in the test
        // window, of the square the picture takes at its natural size).
        QRect crisp;
        QColor background = base::toQColor(base::SystemColor::ButtonFace);
        if (!inTestWindow && size <= side) {
            crisp = area;
        } else if (inTestWindow) {
            const QRect inside = test.Picture1->contentsRect();
            const QRect natural(inside.topLeft(), QSize(atScale1, atScale1));
            crisp = QRect((control->mapTo(&window, natural.topLeft())) * n, natural.intersected(inside).size() * n);
            background = base::toQColor(test.Picture1->BackColor());
        }
        const std::set<QRgb> allowed = {colourOf(size).rgb(), qRgb(0, 0, 0), background.rgb()};
        for (int y = crisp.top(); y <= crisp.bottom(); ++y)
            for (int x = crisp.left(); x <= crisp.right(); ++x)
                QVERIFY2(allowed.count(shot.pixel(x, y)), qPrintable(QStringLiteral("blended %1 at %2, %3")
                                                                         .arg(QColor(shot.pixel(x, y)).name())
                                                                         .arg(x - crisp.left())
                                                                         .arg(y - crisp.top())));
    }
};

QTEST_MAIN(PreviewImagesTest)
#include "PreviewImagesTest.moc"
