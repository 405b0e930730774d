#pragma once

#include "views/change_command_context.h"

class QString;

namespace molvara {

void backColour(const ChangeCommandContext& context);
void fontColour(const ChangeCommandContext& context);
void lineColour(const ChangeCommandContext& context);

QString backColourQuestion();
QString fontColourQuestion();

} // namespace molvara
