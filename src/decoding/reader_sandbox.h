#pragma once

#include <QStringList>

namespace molvara {

// Shuts the picture reader in before it decodes: no new privileges, files readable only in
// `readableFolders` where the kernel offers Landlock, and a system call filter that kills the
// process on anything decoding does not need: no network, no programs, no processes, no files
// opened for writing, no new executable memory. What decoding loads on first use must be loaded
// before. False when the filter could not be installed: the reader then decodes nothing.
bool enterReaderSandbox(const QStringList& readableFolders);

// The version of Landlock the kernel offers, or 0 where it offers none.
int landlockVersion();

} // namespace molvara
