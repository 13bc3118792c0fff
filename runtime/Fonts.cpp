// SPDX-License-Identifier: MIT
// The fonts the definitions name, or the nearest the system has.
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace forms {

namespace {
// Builds a QFont from a FontDef: the wanted family is tried first, then three fixed sans-serif
// ones, then the system's general font.
QString availableFamily(const char *wanted)
{
    const QStringList candidates = {QString::fromLatin1(wanted), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    for (const QString &family : candidates) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
} // namespace

QFont resolveFont(const FontDef &font)
{
    QFont result(availableFamily(font.family));
    result.setStyleHint(QFont::SansSerif);
    // A point is 1/72 inch, so at 96 dots per inch 8.25 points become 11 pixels; a size in pixels
    // does not vary with the screen's dpi.
    result.setPixelSize(int(std::lround(font.pointSize * 96.0 / 72.0)));
    result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    result.setItalic(false);
    result.setUnderline(false);
    return result;
}

} // namespace forms
