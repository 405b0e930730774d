/*
 * Change menu colour commands, each running the shared chooser and recolouring the context's
 * targets.
 */
#pragma once

#include "views/change_command_context.h"

namespace molvara {

void changeBackColour(const ChangeCommandContext& context);
void changeFontColour(const ChangeCommandContext& context);
void changeLineColour(const ChangeCommandContext& context);

} // namespace molvara
