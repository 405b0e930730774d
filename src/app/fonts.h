#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace molvara {

// The layout names Windows fonts; each maps to a free font from Debian of the same kind.
const std::vector<std::pair<QString, QString>>& layoutFontSubstitutes();

void installFontSubstitutions();

} // namespace molvara
