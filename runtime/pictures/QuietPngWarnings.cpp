// SPDX-License-Identifier: MIT
// One message handler, put in front of whatever handler was there the first time a reader
// is made quiet; it drops only the "libpng warning:" lines of Qt's image reading, and only on
// a thread that is inside a quiet read at that moment. libpng warns about chunks that change no pixel (colour
// profiles it knows to be slightly wrong, extra data after the image): nothing a user of a
// picture viewer can act on.
#include "QuietPngWarnings.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace forms {

namespace {

thread_local int quietReads = 0;
std::atomic<QtMessageHandler> previousHandler{nullptr};

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's PNG reader passes them on as information of its image I/O category.
    const bool fromPngReader = (type == QtInfoMsg || type == QtWarningMsg) &&
                               qstrcmp(context.category, "qt.gui.imageio") == 0 &&
                               message.startsWith(QLatin1String("libpng warning:"));
    if (quietReads > 0 && fromPngReader)
        return;
    if (const QtMessageHandler previous = previousHandler.load())
        return previous(type, context, message);
    // Only while the filter is being put in place, on another thread.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void installOnce()
{
    static const bool installed = [] {
        previousHandler.store(qInstallMessageHandler(filter));
        return true;
    }();
    (void)installed;
}

} // namespace

QuietPngWarnings::QuietPngWarnings()
{
    installOnce();
    ++quietReads;
}

QuietPngWarnings::~QuietPngWarnings()
{
    --quietReads;
}

} // namespace forms
