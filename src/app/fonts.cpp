/*
 * Pairs layout font names with substitutes and registers each pair through
 * QFont::insertSubstitution, so later font lookups for the left name fall back to the right one.
 */
#include "fonts.h"

#include <QFont>

namespace molvara {

const std::vector<std::pair<QString, QString>>& layoutFontSubstitutes()
{
    // Built on the first call; every call returns the same list.
    static const std::vector<std::pair<QString, QString>> substitutes{
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Old English Text MT"), QStringLiteral("Gamaliel")},
        // Left to fontconfig, "Impact" lands on a dingbat font and "Loading" turns to symbols.
        {QStringLiteral("Impact"), QStringLiteral("Roboto Condensed")},
    };
    return substitutes;
}

void installFontSubstitutions()
{
    for (const auto& [layoutName, installedName] : layoutFontSubstitutes())
        QFont::insertSubstitution(layoutName, installedName);
}

} // namespace molvara
