// SPDX-License-Identifier: MIT
// The real colour dialog: Qt's own, modal to the window that asked, the colour on OK,
// nothing on Cancel, and no custom colours: nothing of it is ever stored. The test runs
// with a home and a configuration folder of its own, empty, and checks they stay so.
#include "base/ColorValue.h"
#include "services/QtColorChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

using namespace forms;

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

QPushButton *buttonNamed(QColorDialog &dialog, const QString &text)
{
    for (auto *button : dialog.findChildren<QPushButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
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
            buttonNamed(dialog, QStringLiteral("OK"))->click();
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
            buttonNamed(dialog, QStringLiteral("Cancel"))->click();
        });
        QCOMPARE(result, std::nullopt);
    }

    void noCustomColoursAndNothingStored()
    {
        QCOMPARE(everythingUnder(g_home), QStringList());
        std::vector<QRgb> before;
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            before.push_back(QColorDialog::customColor(i).rgba());

        QWidget owner;
        owner.show();
        bool addOffered = true, labelShown = true;
        const auto result = chooseWith(owner, 0, [&](QColorDialog &dialog) {
            dialog.setCurrentColor(QColor(10, 20, 30));
            QPushButton *add = buttonNamed(dialog, QStringLiteral("Add to Custom Colors"));
            addOffered = add && add->isVisible() && add->isEnabled();
            for (auto *label : dialog.findChildren<QLabel *>()) {
                if (label->text().remove(QLatin1Char('&')) == QStringLiteral("Custom colors"))
                    labelShown = label->isVisible();
            }
            if (add)
                add->click();                                     // a disabled button ignores it
            QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier); // nor does its mnemonic work
            buttonNamed(dialog, QStringLiteral("OK"))->click();
        });
        QCOMPARE(result, std::optional<ColorValue>(0x1E140A));
        QCoreApplication::processEvents();
        QCOMPARE(everythingUnder(g_home), QStringList()); // Qt writes on closing a dialog that got one
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QCOMPARE(QColorDialog::customColor(i).rgba(), before[std::size_t(i)]);
        QVERIFY(!addOffered);
        QVERIFY(!labelShown);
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
    ColorDialogTest test;
    const int status = QTest::qExec(&test, argc, argv);
    if (status == 0 && !everythingUnder(g_home).isEmpty()) {
        qWarning("written after the tests: %s", qPrintable(everythingUnder(g_home).join(QLatin1Char(' '))));
        return 1;
    }
    return status;
}

#include "ColorDialogTest.moc"
