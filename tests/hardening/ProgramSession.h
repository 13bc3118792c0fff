// SPDX-License-Identifier: MIT
// The program started with fakes in a folder made for the test, driven as a user drives it,
// and what its preview shows at a given moment.
#pragma once

#include "FakeServices.h"
#include "app/Application.h"
#include "pictures/Picture.h"

#include <QTemporaryDir>

#include <memory>

namespace browser {
class Form1;
} // namespace browser
namespace testwindow {
class Form2;
} // namespace testwindow

// What one accepted selection writes; a file that cannot be read leaves the pictures alone.
struct PreviewState {
    pictures::PicturePtr image1, image2, image3, testPicture, icon;
    QString title, count;

    static PreviewState of(browser::Form1 &main, testwindow::Form2 &test);
    // Every picture target holds the same pictures as `other` (the very same objects).
    bool samePictures(const PreviewState &other) const;
};

class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    // A path inside the test's own folder.
    QString path(const QString &relative) const;
    // Starts the program in that folder with the fakes as set up by then; the main window
    // is shown and active.
    browser::Form1 &start();
    testwindow::Form2 &testWindow();
    core::Runtime &runtime() { return app_->runtime(); }
    PreviewState preview();
    // The next entry of the file list, by the Down key, with the list focused.
    void down();

    testing_support::FakeServices fakes;
    // When set before start(), the drives the program sees instead of the fake ones.
    std::unique_ptr<files::VolumeSource> volumes;

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<app::Application> app_;
    browser::Form1 *main_ = nullptr;
};

QString titleFor(const QString &name);
QString countFor(int entries);
