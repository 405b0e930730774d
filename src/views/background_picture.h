#pragma once

#include "views/change_command_context.h"

class QString;

namespace molvara {

// The file types the chooser offers, as pairs of description and patterns.
QString backgroundPictureFilter();

// Lets the user choose a picture file and makes it the window's background picture. A file that
// cannot be shown is named in a warning, and the window keeps what it had.
void chooseBackgroundPicture(const ChangeCommandContext& context);

} // namespace molvara
