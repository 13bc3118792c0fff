// SPDX-License-Identifier: MIT
// The program started with fakes in a folder made for the test.
#include "ProgramSession.h"

#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QtTest>

PreviewState PreviewState::of(browser::Form1 &main, testwindow::Form2 &test)
{
    // The braces fill the fields by position, in their declared order. The five pictures share one
    // type, so a swapped pair would still compile.
    return {
        main.Image1->picture(), main.Image2->picture(), main.Image3->picture(), test.Picture1->picture(), main.Icon(),
        main.Caption(),         main.Label2->Caption()};
}

bool PreviewState::samePictures(const PreviewState &other) const
{
    // Title and count are left out, so two states that differ only in their text still match.
    return image1 == other.image1 && image2 == other.image2 && image3 == other.image3 &&
           testPicture == other.testPicture && icon == other.icon;
}

ProgramSession::ProgramSession() : previous_(QDir::currentPath())
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

ProgramSession::~ProgramSession()
{
    // The program ends while the test's folder is still current; only then is the earlier folder
    // restored, before dir_ goes.
    app_.reset();
    QDir::setCurrent(previous_);
}

QString ProgramSession::path(const QString &relative) const
{
    return dir_.filePath(relative);
}

// Call this before testWindow(), preview() or down(), which use app_ or main_ unchecked.
browser::Form1 &ProgramSession::start()
{
    services::Services services = fakes.take();
    if (volumes)
        services.volumes = std::move(volumes);
    app_ = std::make_unique<app::Application>(std::move(services));
    app_->start();
    main_ = app_->runtime().forms().find<browser::Form1>();
    // The checks return without a value when they fail, which a function returning a reference
    // cannot do. Inside the lambda a failure is recorded and start() still returns the window.
    [&] {
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        QTRY_VERIFY(main_->isActiveWindow());
    }();
    return *main_;
}

testwindow::Form2 &ProgramSession::testWindow()
{
    return app_->runtime().forms().get<testwindow::Form2>();
}

PreviewState ProgramSession::preview()
{
    return PreviewState::of(*main_, testWindow());
}

void ProgramSession::down()
{
    if (!main_->File1->hasFocus())
        main_->File1->setFocus();
    QTest::keyClick(main_->File1, Qt::Key_Down);
}

QString titleFor(const QString &name)
{
    return QStringLiteral("Orvanto - Versi\u00f3n 1.0.8 ") + name;
}

QString countFor(int entries)
{
    // The plural is used for every number: 1 gives "1 ìconos.".
    return QString::number(entries) + QStringLiteral(" \u00ecconos.");
}
