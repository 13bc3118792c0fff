// SPDX-License-Identifier: MIT
// The font configuration read on a worker thread while the toolkit sets itself up.
#pragma once

#include <memory>

namespace forms {

// Where Qt finds its fonts through fontconfig, the first text the first window lays out
// has fontconfig read its configuration (dozens of XML files) and its caches: a few
// milliseconds of every start, spent after the toolkit's own set-up. Begun before the
// QApplication is made, that read runs beside the set-up instead.
//
// The toolkit's set-up changes the process's locale, and takes a desktop's start-up notice
// (DESKTOP_STARTUP_ID) out of the environment, while fontconfig reads both. So the read runs
// in a locale of its own (fontconfig's results do not depend on it), and is not begun at all
// when there is a start-up notice: fontconfig is then read where the toolkit asks for it.
// Make one before the QApplication, after every change the program makes to its environment;
// call wait() once the QApplication is made, before anything lays out text.
class FontConfigReadAhead {
public:
    FontConfigReadAhead();
    // Waits for a read still under way.
    ~FontConfigReadAhead();
    FontConfigReadAhead(const FontConfigReadAhead &) = delete;
    FontConfigReadAhead &operator=(const FontConfigReadAhead &) = delete;

    // Waits for the read to end; the configuration is then fontconfig's current one.
    void wait();

private:
    struct Read;
    std::unique_ptr<Read> read_;
};

} // namespace forms
