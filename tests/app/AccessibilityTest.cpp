// SPDX-License-Identifier: MIT
// What a screen reader is told: every control a user can reach or read has a role and a
// name, read through Qt's accessibility interface as the desktop's screen reader reads it.
#include "Application.h"
#include "FakeServices.h"
#include "Form1.h"
#include "Form2.h"
#include "controls/CommandButton.h"
#include "controls/FileListBox.h"
#include "controls/Label.h"
#include "frmAbout.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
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
        const bool defined = std::any_of(controls.begin(), controls.end(), [&](const forms::ControlDef &def) {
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

// Qt names a drop-down list on Linux by the entry it shows (a screen reader finds its title in
// its description), elsewhere by its title.
QString driveListName(Form1 &main)
{
    QAccessibleInterface *drives = interfaceOf(main, "Drive1");
    if (drives->text(QAccessible::Description) != QStringLiteral("Unidades"))
        return QStringLiteral("(no description)");
#if defined(Q_OS_UNIX)
    return drives->text(QAccessible::Value);
#else
    return QStringLiteral("Unidades");
#endif
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowBeforeAnIconIsChosen()
    {
        FakeServices fakes;
        Application app(fakes.take());
        app.start();
        Form1 &main = *app.runtime().forms().find<Form1>();
        compareTable(main, {
                               {"", QAccessible::Window, QStringLiteral("Orvanto   Versión 1.0.8")},
                               {"Label1", QAccessible::StaticText, QStringLiteral("Orvanto.")},
                               {"Picture1", QAccessible::Graphic, QStringLiteral("Íconos de muestra")},
                               {"Drive1", QAccessible::ComboBox, driveListName(main)},
                               {"Dir1", QAccessible::List, QStringLiteral("Carpetas")},
                               {"File1", QAccessible::List, QStringLiteral("Archivos")},
                               {"Command1", QAccessible::Button, QStringLiteral("Acerca de..")},
                               {"Command2", QAccessible::Button, QStringLiteral("Cerrar")},
                           });
    }

    void mainWindowWithAnIconChosen()
    {
        FakeServices fakes;
        Application app(fakes.take());
        app.start();
        Form1 &main = *app.runtime().forms().find<Form1>();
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
            {"Drive1", QAccessible::ComboBox, driveListName(main)},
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

    void testWindow()
    {
        FakeServices fakes;
        Application app(fakes.take());
        app.start();
        Form2 &test = *app.runtime().forms().find<Form2>();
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
        Application app(fakes.take());
        app.start();
        auto &forms = app.runtime().forms();
        QTest::mouseClick(forms.find<Form1>()->Command1, Qt::LeftButton);
        frmAbout &about = *forms.find<frmAbout>();
        const QString authorLine = about.lblDisclaimer->text();
        QVERIFY(authorLine.startsWith(QStringLiteral("Autor: ")));
        const std::vector<Expected> table = {
            {"", QAccessible::Window, QStringLiteral("Acerca de Orvanto")},
            {"picIcon", QAccessible::Graphic, QStringLiteral("Ícono de Orvanto")},
            {"lblTitle", QAccessible::StaticText, QStringLiteral("Orvanto")},
            {"lblVersion", QAccessible::StaticText, QStringLiteral("Versión 1.0.8")},
            {"lblDescription", QAccessible::StaticText,
             QStringLiteral("Orvanto es un programa que permite ver los ìconos que hay en su computadora  en tres "
                            "tamaños diferentes. Normal , grande para ver los detalles y pequeño para ver como se "
                            "veria en un programa.")},
            {"lblDisclaimer", QAccessible::StaticText, authorLine},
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
