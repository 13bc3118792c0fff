// SPDX-License-Identifier: MIT
// What a screen reader is told: every control a user can reach or read has a role and a
// name, read through Qt's accessibility interface as the desktop's screen reader reads it.
#include "BuildSettings.h"
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/CommandButton.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <vector>

using testing_support::FakeServices;

namespace {

struct Expected {
    const char *control; // the control's name in its window; "" for the window itself
    QAccessible::Role role;
    QString name;
};

QAccessibleInterface *interfaceOf(QWidget &form, const char *control)
{
    QWidget *widget = *control ? form.findChild<QWidget *>(QString::fromLatin1(control)) : &form;
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

QString describe(QAccessibleInterface *iface)
{
    return QStringLiteral("role %1, name '%2'").arg(int(iface->role())).arg(iface->text(QAccessible::Name));
}

void compareTable(QWidget &form, const std::vector<Expected> &table)
{
    for (const Expected &row : table) {
        QAccessibleInterface *iface = interfaceOf(form, row.control);
        QVERIFY2(iface, row.control);
        const QString what = QString::fromLatin1(row.control) + QStringLiteral(": ") + describe(iface);
        QVERIFY2(iface->role() == row.role, qPrintable(what));
        QVERIFY2(iface->text(QAccessible::Name) == row.name, qPrintable(what));
    }
}

// Every control the user can see on the window is in the table: none goes unnamed.
void everyVisibleControlIsNamed(forms::Form &form, const std::vector<Expected> &table)
{
    const auto &controls = form.definition().controls;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        const bool defined = std::any_of(controls.begin(), controls.end(), [&](const core::ControlDef &def) {
            return widget->objectName() == QLatin1String(def.name);
        });
        // Parts of a control (a list's scroll bars) are told by their control.
        if (!defined || !widget->isVisibleTo(&form))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(iface, qPrintable(widget->objectName()));
        if (iface->role() == QAccessible::Separator)
            continue; // a line: nothing to say
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(),
                 qPrintable(widget->objectName() + QStringLiteral(" has no name: ") + describe(iface)));
        const bool listed = std::any_of(table.begin(), table.end(), [&](const Expected &row) {
            return widget->objectName() == QLatin1String(row.control);
        });
        QVERIFY2(listed, qPrintable(widget->objectName() + QStringLiteral(" is missing from the table")));
    }
}

struct EntryListViewUnderTest {
    QWidget *widget;
    QAccessibleInterface *iface;
    int current;
};

bool offers(QAccessibleInterface *iface, const QString &action)
{
    return iface->actionInterface() && iface->actionInterface()->actionNames().contains(action);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowBeforeAnIconIsChosen()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        compareTable(main, {
                               {"", QAccessible::Window, QStringLiteral("Orvanto   Versión 1.0.8")},
                               {"Label1", QAccessible::StaticText, QStringLiteral("Orvanto.")},
                               {"Picture1", QAccessible::Graphic, QStringLiteral("Íconos de muestra")},
                               {"Drive1", QAccessible::ComboBox, QStringLiteral("Unidades")},
                               {"Dir1", QAccessible::List, QStringLiteral("Carpetas")},
                               {"File1", QAccessible::List, QStringLiteral("Archivos")},
                               {"Command1", QAccessible::Button, QStringLiteral("Acerca de..")},
                               {"Command2", QAccessible::Button, QStringLiteral("Cerrar")},
                           });
    }

    void mainWindowWithAnIconChosen()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(":/orvanto/book.ico"), folder.filePath(QStringLiteral("libro.ico"))));
        main.File1->setPath(folder.path());
        main.File1->setListIndex(0);
        const std::vector<Expected> table = {
            {"", QAccessible::Window, QStringLiteral("Orvanto - Versión 1.0.8 libro.ico")},
            {"Label1", QAccessible::StaticText, QStringLiteral("Orvanto.")},
            {"Image1", QAccessible::Graphic, QStringLiteral("Normal")},
            {"Image2", QAccessible::Graphic, QStringLiteral("2.7 x")},
            {"Image3", QAccessible::Graphic, QStringLiteral("Reducido")},
            // The count is named by what it says, after code has set it.
            {"Label2", QAccessible::StaticText, QStringLiteral("1 ìconos.")},
            {"Drive1", QAccessible::ComboBox, QStringLiteral("Unidades")},
            {"Dir1", QAccessible::List, QStringLiteral("Carpetas")},
            {"File1", QAccessible::List, QStringLiteral("Archivos")},
            {"Command1", QAccessible::Button, QStringLiteral("Acerca de..")},
            {"Command2", QAccessible::Button, QStringLiteral("Cerrar")},
            {"Line1", QAccessible::Separator, QString()},
        };
        compareTable(main, table);
        everyVisibleControlIsNamed(main, table);

        // The previews' tooltips are told too, as their descriptions.
        QCOMPARE(interfaceOf(main, "Image1")->text(QAccessible::Description), QStringLiteral("Normal"));
        // The file list's entry is read by its name, and the focus is told where it is.
        QAccessibleInterface *list = interfaceOf(main, "File1");
        QAccessibleInterface *entry = list->child(0);
        QVERIFY(entry);
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("libro.ico"));
        main.File1->setFocus();
        QTRY_VERIFY(list->state().focused);
    }

    // What only a click did is an action a screen reader calls, offered where a click would
    // reach the control and handled as the click is.
    void mouseOnlyActionsAreOffered()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        auto &forms = app.runtime().forms();
        browser::Form1 &main = *forms.find<browser::Form1>();
        const QString press = QAccessibleActionInterface::pressAction();
        // Beneath the sample-icon panel the preview takes no click.
        QVERIFY(!offers(interfaceOf(main, "Image1"), press));
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(":/orvanto/book.ico"), folder.filePath(QStringLiteral("libro.ico"))));
        main.File1->setPath(folder.path());
        main.File1->setListIndex(0);
        testwindow::Form2 &test = *forms.find<testwindow::Form2>();
        forms.find<browser::Form1>()->Command1->click();
        about::frmAbout &about = *forms.find<about::frmAbout>();
        about.Hide();
        fakes.colorChooser->answers.push_back(std::nullopt);

        struct Row {
            QWidget *form;
            const char *control;
            bool offered;
            std::function<bool()> done; // what the click does, seen
        };
        const std::vector<Row> table = {
            {&main, "Image1", true, [&] { return test.isVisible(); }},
            {&main, "Image2", false, {}},
            {&main, "Image3", false, {}},
            {&main, "Label1", false, {}},
            {&test, "", true, [&] { return fakes.colorChooser->offered.size() == 1; }},
            {&test, "Picture1", false, {}},
            {&about, "lblDisclaimer", true,
             [&] { return fakes.urlOpener->opened == QStringList{QString::fromUtf8(orvanto::build::kWebsite)}; }},
            {&about, "lblTitle", false, {}},
        };
        for (const Row &row : table) {
            QWidget &form = *row.form;
            if (&form == &about)
                about.Show();
            QAccessibleInterface *iface = interfaceOf(form, row.control);
            const QString what = form.objectName() + QLatin1Char('.') + QLatin1String(row.control);
            QVERIFY2(iface, qPrintable(what));
            QVERIFY2(offers(iface, press) == row.offered, qPrintable(what));
            if (!row.offered)
                continue;
            // The first action is the one a screen reader calls to activate.
            QCOMPARE(iface->actionInterface()->actionNames().first(), press);
            iface->actionInterface()->doAction(press);
            QTRY_VERIFY2(row.done(), qPrintable(what));
        }
        // The author line leads to the website, and says so.
        QCOMPARE(interfaceOf(about, "lblDisclaimer")->text(QAccessible::Value),
                 QString::fromUtf8(orvanto::build::kWebsite));
    }

    // The lists' entries: the chosen one is selected, the current one has the focus only while
    // its list has it, and the folder list tells the open path from the subfolders.
    void listEntriesTellTheirState()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub")));
        QVERIFY(QFile::copy(QStringLiteral(":/orvanto/book.ico"), folder.filePath(QStringLiteral("libro.ico"))));
        main.Dir1->setPath(folder.path());
        main.File1->setPath(folder.path());
        main.File1->setListIndex(0);

        QAccessibleInterface *dirs = interfaceOf(main, "Dir1");
        QAccessibleInterface *files = interfaceOf(main, "File1");
        const int open = main.Dir1->ListIndex();
        QCOMPARE(dirs->childCount(), open + 2); // the path down to the folder, then "sub"
        struct Row {
            QAccessibleInterface *entry;
            QString name;
            bool selected, expandable, expanded;
        };
        const std::vector<Row> table = {
            {dirs->child(0), QStringLiteral("/"), false, true, true},
            {dirs->child(open), QFileInfo(folder.path()).fileName(), true, true, true},
            {dirs->child(open + 1), QStringLiteral("sub"), false, true, false},
            {files->child(0), QStringLiteral("libro.ico"), true, false, false},
        };
        for (const Row &row : table) {
            QVERIFY(row.entry);
            const QAccessible::State state = row.entry->state();
            QCOMPARE(row.entry->role(), QAccessible::ListItem);
            QCOMPARE(row.entry->text(QAccessible::Name), row.name);
            QVERIFY2(bool(state.selected) == row.selected, qPrintable(row.name));
            QVERIFY2(bool(state.expandable) == row.expandable, qPrintable(row.name));
            QVERIFY2(bool(state.expanded) == row.expanded, qPrintable(row.name));
            QVERIFY2(bool(state.collapsed) == (row.expandable && !row.expanded), qPrintable(row.name));
            QCOMPARE(row.entry->parent(), row.entry == files->child(0) ? files : dirs);
        }

        // One entry at a time has the focus: the current one of the list that has it. (The focus
        // events a screen reader hears go out only with a real bridge: AccessibilityE2E.)
        for (EntryListViewUnderTest list :
             {EntryListViewUnderTest{main.Dir1, dirs, open}, EntryListViewUnderTest{main.File1, files, 0}}) {
            list.widget->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(list.widget->hasFocus());
            QVERIFY(list.iface->child(list.current)->state().focused);
            QCOMPARE(list.iface->focusChild(), list.iface->child(list.current));
            QAccessibleInterface *other = list.iface == dirs ? files : dirs;
            for (int i = 0; i < other->childCount(); ++i)
                QVERIFY2(!other->child(i)->state().focused, qPrintable(other->child(i)->text(QAccessible::Name)));
        }
    }

    // A screen reader reaches what a sighted user can: a hidden control is not there, one that
    // another covers is neither in sight nor offers anything to do, and the sample pictures
    // are named by what they show.
    void whatCannotBeSeenIsNotThere()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        auto &forms = app.runtime().forms();
        browser::Form1 &main = *forms.find<browser::Form1>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto listed = [](QAccessibleInterface *container, QWidget *widget) {
            for (int i = 0; i < container->childCount(); ++i) {
                if (container->child(i) && container->child(i)->object() == widget)
                    return true;
            }
            return false;
        };
        const auto inSight = [](QAccessibleInterface *iface) {
            const QAccessible::State state = iface->state();
            return !state.invisible && !state.offscreen;
        };
        const auto actions = [](QAccessibleInterface *iface) {
            return iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        };

        // Beneath the sample-icon panel: the three previews and the empty count.
        for (const char *covered : {"Image1", "Image2", "Image3", "Label2"}) {
            QAccessibleInterface *iface = interfaceOf(main, covered);
            QVERIFY2(!inSight(iface), covered);
            QVERIFY2(actions(iface).isEmpty(), qPrintable(QLatin1String(covered) + actions(iface).join(',')));
        }
        // The panel's pictures, in sight and named.
        const std::vector<Expected> samples = {
            {"Image4", QAccessible::Graphic, QStringLiteral("Papelera")},
            {"Image5", QAccessible::Graphic, QStringLiteral("Sobre")},
            {"Image6", QAccessible::Graphic, QStringLiteral("Ícono del programa")},
            {"Image7", QAccessible::Graphic, QStringLiteral("Libro")},
            {"Image8", QAccessible::Graphic, QStringLiteral("Figura")},
            {"Image9", QAccessible::Graphic, QStringLiteral("Cubos")},
        };
        compareTable(main, samples);
        QAccessibleInterface *panel = interfaceOf(main, "Picture1");
        QCOMPARE(panel->childCount(), 6);
        for (const Expected &sample : samples) {
            QVERIFY2(inSight(interfaceOf(main, sample.control)), sample.control);
            QVERIFY2(listed(panel, main.findChild<QWidget *>(QLatin1String(sample.control))), sample.control);
        }
        // The drive list's entries lie in its closed drop-down: not there until it opens.
        QAccessibleInterface *drives = interfaceOf(main, "Drive1");
        QCOMPARE(drives->childCount(), 0);
        QVERIFY(drives->state().collapsed);

        // An icon chosen: the panel is gone, the previews in sight.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(":/orvanto/book.ico"), folder.filePath(QStringLiteral("libro.ico"))));
        main.File1->setPath(folder.path());
        main.File1->setListIndex(0);
        QVERIFY(!listed(interfaceOf(main, ""), main.Picture1));
        for (const char *uncovered : {"Image1", "Image2", "Image3", "Label2"})
            QVERIFY2(inSight(interfaceOf(main, uncovered)), uncovered);

        // The About dialog's system information button cannot be seen: not there, and not what
        // lies at its place (inside "Aceptar").
        main.Command1->click();
        about::frmAbout &about = *forms.find<about::frmAbout>();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QAccessibleInterface *dialog = interfaceOf(about, "");
        QVERIFY(!listed(dialog, about.cmdSysInfo));
        QVERIFY(listed(dialog, about.cmdOK));
        const QPoint inside = about.cmdSysInfo->mapToGlobal(about.cmdSysInfo->rect().center());
        QAccessibleInterface *there = dialog->childAt(inside.x(), inside.y());
        QVERIFY(there);
        QCOMPARE(there->object(), about.cmdOK);
        QVERIFY(fakes.messageBox->shown.empty());
    }

    void testWindow()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        testwindow::Form2 &test = *app.runtime().forms().find<testwindow::Form2>();
        test.Show();
        const std::vector<Expected> table = {
            {"", QAccessible::Window, QStringLiteral("Prueba")},
            {"Picture1", QAccessible::Graphic, QStringLiteral("Ícono de prueba")},
        };
        compareTable(test, table);
        everyVisibleControlIsNamed(test, table);
    }

    void aboutDialog()
    {
        FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        auto &forms = app.runtime().forms();
        QTest::mouseClick(forms.find<browser::Form1>()->Command1, Qt::LeftButton);
        about::frmAbout &about = *forms.find<about::frmAbout>();
        const QString authorLine = about.lblDisclaimer->text();
        QVERIFY(authorLine.startsWith(QStringLiteral("Autor: ")));
        const std::vector<Expected> table = {
            {"", QAccessible::Dialog, QStringLiteral("Acerca de Orvanto")},
            {"picIcon", QAccessible::Graphic, QStringLiteral("Ícono de Orvanto")},
            {"lblTitle", QAccessible::StaticText, QStringLiteral("Orvanto")},
            {"lblVersion", QAccessible::StaticText, QStringLiteral("Versión 1.0.8")},
            {"lblDescription", QAccessible::StaticText,
             QStringLiteral("Orvanto es un programa que permite ver los ìconos que hay en su computadora  en tres "
                            "tamaños diferentes. Normal , grande para ver los detalles y pequeño para ver como se "
                            "veria en un programa.")},
            {"lblDisclaimer", QAccessible::Link, authorLine},
            {"cmdOK", QAccessible::Button, QStringLiteral("Aceptar")},
            {"Line1", QAccessible::Separator, QString()},
        };
        compareTable(about, table);
        everyVisibleControlIsNamed(about, table);
        // The author line's tooltip says what a click does.
        QCOMPARE(interfaceOf(about, "lblDisclaimer")->text(QAccessible::Description),
                 QStringLiteral("Click para visitar mi Website"));
        // The invisible system information button is not there for a screen reader either.
        QVERIFY(interfaceOf(about, "cmdSysInfo")->state().invisible);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
