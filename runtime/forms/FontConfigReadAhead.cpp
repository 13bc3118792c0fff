// SPDX-License-Identifier: MIT
// The font configuration read on a worker thread while the toolkit sets itself up.
#include "FontConfigReadAhead.h"

#include <QtGlobal>

#if ORVANTO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <locale.h>
#include <system_error>
#include <thread>
#endif

namespace forms {

#if ORVANTO_HAVE_FONTCONFIG
struct FontConfigReadAhead::Read {
    // Made here, on the calling thread: making a locale from the environment's names would
    // read the environment on the worker.
    locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    std::thread thread;

    ~Read()
    {
        if (thread.joinable())
            thread.join();
        if (locale)
            freelocale(locale);
    }
};

FontConfigReadAhead::FontConfigReadAhead()
{
    // The toolkit takes the start-up notice out of the environment while it connects to the
    // display, which fontconfig's reading of the environment would race with.
    if (qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"))
        return;
    auto read = std::make_unique<Read>();
    if (!read->locale)
        return;
    try {
        read->thread = std::thread([locale = read->locale] {
            // The toolkit sets the process's locale meanwhile; this thread's own locale keeps
            // fontconfig's number parsing off it.
            uselocale(locale);
            FcInit();
            uselocale(LC_GLOBAL_LOCALE);
        });
    } catch (const std::system_error &) {
        return; // no thread: fontconfig is read where the toolkit asks for it
    }
    read_ = std::move(read);
}
#else
struct FontConfigReadAhead::Read {};

FontConfigReadAhead::FontConfigReadAhead() = default;
#endif

FontConfigReadAhead::~FontConfigReadAhead() = default;

void FontConfigReadAhead::wait()
{
    read_.reset();
}

} // namespace forms
