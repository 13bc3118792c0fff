// SPDX-License-Identifier: MIT
// The fonts the definitions name, or the nearest the system has.
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace forms {

namespace {
QString lookUpFamily(const char *wanted)
{
    const QStringList candidates = {QString::fromLatin1(wanted), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    for (const QString &family : candidates) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Each look-up asks fontconfig to run its substitution rules over every candidate, which
// costs more than building the rest of a window; the answer for a family does not change
// while the program runs, so it is asked once a family.
QString availableFamily(const char *wanted)
{
    static std::map<std::string, QString, std::less<>> found;
    const auto at = found.find(std::string_view(wanted));
    if (at != found.end())
        return at->second;
    return found.emplace(wanted, lookUpFamily(wanted)).first->second;
}
} // namespace

QFont resolveFont(const core::FontDef &font)
{
    QFont result(availableFamily(font.family));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(int(std::lround(font.pointSize * 96.0 / 72.0)));
    result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    result.setItalic(false);
    result.setUnderline(false);
    return result;
}

} // namespace forms
