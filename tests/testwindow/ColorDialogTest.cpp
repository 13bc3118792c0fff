// SPDX-License-Identifier: MIT
// The real colour dialog: Qt's own, modal to the window that asked, the colour on OK,
// nothing on Cancel, and no custom colours: none shown, none that a click or a dropped
// colour can set, and nothing of it ever stored. The test runs with a home and a
// configuration folder of its own, empty, and checks they stay so. It speaks Spanish, as
// the program does, where Qt's translations are installed.
#include "base/ColorValue.h"
#include "services/QtColorChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QLibraryInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <optional>

using namespace base;
using namespace services;

namespace {

QString g_home; // the private home folder, set before Qt starts

QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Runs `drive` on the colour dialog once it is the active modal window, then lets the
// chooser return what the dialog gave.
std::optional<ColorValue> chooseWith(QWidget &owner, ColorValue current,
                                     const std::function<void(QColorDialog &)> &drive)
{
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &owner, [&] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            poll.stop();
            driven = true;
            drive(*dialog);
        }
    });
    poll.start();
    QtColorChooser chooser;
    const auto result = chooser.choose(&owner, current);
    if (!driven)
        qFatal("the colour dialog never became the active modal window");
    return result;
}

QPushButton *standardButton(QColorDialog &dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// What a user can read in the dialog: its shown labels, and its shown buttons that work.
QStringList shownTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const auto *label : dialog.findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << withoutMnemonic(label->text());
    }
    for (const auto *button : dialog.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->isEnabled())
            texts << withoutMnemonic(button->text());
    }
    return texts;
}

// Qt's own words for the custom colours, in the language the dialog speaks.
QStringList customColourTexts()
{
    return {withoutMnemonic(QColorDialog::tr("&Custom colors")),
            withoutMnemonic(QColorDialog::tr("&Add to Custom Colors"))};
}

std::vector<QRgb> customColours()
{
    std::vector<QRgb> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours.push_back(QColorDialog::customColor(i).rgba());
    return colours;
}

// A colour dropped in the middle of every shown widget that takes drops, as a user drags
// one from another program.
void dropOnEveryTaker(QColorDialog &dialog, const QColor &colour)
{
    QMimeData mime;
    mime.setColorData(colour);
    for (auto *widget : dialog.findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->acceptDrops())
            continue;
        const QPoint at = widget->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
    }
}

// Every shown push button of the dialog but OK and Cancel, clicked; one that starts picking
// a colour from the screen is left again with Esc.
void clickEveryOtherButton(QColorDialog &dialog)
{
    const auto *box = dialog.findChild<QDialogButtonBox *>();
    for (auto *button : dialog.findChildren<QPushButton *>()) {
        if (!button->isVisible() || (box && box->isAncestorOf(button)))
            continue;
        button->click(); // a disabled button ignores it
        if (QWidget::mouseGrabber() == &dialog || QWidget::keyboardGrabber() == &dialog)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    }
}

// Alt and the letter marked in each text, as a user reaches a control by its mnemonic;
// a letter that OK or Cancel use as well is left out, since that would close the dialog.
void pressMnemonicsOf(QColorDialog &dialog, const QStringList &texts)
{
    QString taken;
    for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        const QString text = standardButton(dialog, which)->text();
        if (const auto at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size())
            taken += text.at(at + 1).toUpper();
    }
    for (const QString &text : texts) {
        const auto at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size() || taken.contains(text.at(at + 1).toUpper()))
            continue;
        const QChar letter = text.at(at + 1).toUpper();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            continue; // no key of its own on QTest's keyboard
        QTest::keyClick(&dialog, Qt::Key(Qt::Key_A + (letter.unicode() - u'A')), Qt::AltModifier);
    }
    QTest::qWait(300); // a button pressed by its mnemonic clicks 100 ms later
}

} // namespace

class ColorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void okGivesTheChosenColour()
    {
        QWidget owner;
        owner.show();
        QWidget *parentSeen = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        bool ownDialog = false;
        QColor startedOn;
        const auto result = chooseWith(owner, 0x0000FF, [&](QColorDialog &dialog) {
            parentSeen = dialog.parentWidget();
            modality = dialog.windowModality();
            ownDialog = dialog.testOption(QColorDialog::DontUseNativeDialog);
            startedOn = dialog.currentColor();
            dialog.setCurrentColor(QColor(0, 128, 255));
            standardButton(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(parentSeen, &owner);
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(ownDialog);
        QCOMPARE(startedOn, QColor(255, 0, 0)); // &H0000FF is red
        QCOMPARE(result, std::optional<ColorValue>(0xFF8000));
    }

    void cancelGivesNothing()
    {
        QWidget owner;
        owner.show();
        const auto result = chooseWith(owner, 0, [](QColorDialog &dialog) {
            dialog.setCurrentColor(Qt::yellow);
            standardButton(dialog, QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(result, std::nullopt);
    }

    // A dialog of Qt's own, left as it is, shows the custom colours in these words: so the
    // words below can be seen where they are shown.
    void qtsOwnDialogShowsTheCustomColours()
    {
        QColorDialog plain;
        plain.setOption(QColorDialog::DontUseNativeDialog);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        const QStringList shown = shownTexts(plain);
        for (const QString &text : customColourTexts())
            QVERIFY2(shown.contains(text), qPrintable(text));
    }

    void noCustomColoursAndNothingStored()
    {
        QCOMPARE(everythingUnder(g_home), QStringList());
        const std::vector<QRgb> before = customColours();

        QWidget owner;
        owner.show();
        QStringList shown;
        const auto result = chooseWith(owner, 0, [&](QColorDialog &dialog) {
            shown = shownTexts(dialog);
            dropOnEveryTaker(dialog, QColor(1, 2, 3));
            dialog.setCurrentColor(QColor(10, 20, 30));
            clickEveryOtherButton(dialog);
            pressMnemonicsOf(dialog, {QColorDialog::tr("&Add to Custom Colors"), QColorDialog::tr("&Custom colors")});
            dialog.setCurrentColor(QColor(10, 20, 30));
            standardButton(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(result, std::optional<ColorValue>(0x1E140A));
        QCoreApplication::processEvents();
        QCOMPARE(everythingUnder(g_home), QStringList()); // Qt writes on closing a dialog that got one
        QCOMPARE(customColours(), before);
        for (const QString &text : customColourTexts())
            QVERIFY2(!shown.contains(text), qPrintable(text));
    }
};

int main(int argc, char *argv[])
{
    // Qt reads these when it first looks for a settings file; nothing may ever appear there.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    g_home = home.path();
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    QApplication app(argc, argv);
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    ColorDialogTest test;
    const int status = QTest::qExec(&test, argc, argv);
    if (status == 0 && !everythingUnder(g_home).isEmpty()) {
        qWarning("written after the tests: %s", qPrintable(everythingUnder(g_home).join(QLatin1Char(' '))));
        return 1;
    }
    return status;
}

#include "ColorDialogTest.moc"
