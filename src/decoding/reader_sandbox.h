#pragma once

#include "decoding/picture_faults.h"

#include <string>
#include <vector>

namespace molvara {

// What the reader may still reach once it is shut in, and, for the trials reader only, the
// conditions of other kernels played on this one.
struct ReaderConfinement
{
    // Readable beneath these only; empty: the reader opens no file at all.
    std::vector<std::string> readableFolders;
    // Threads its libraries may start besides its own, a bound the kernel holds it to; none: the
    // filter refuses any.
    int threads = 0;
    // The Landlock version used: the kernel's own, or a lower one, 0 for none.
    int landlock = -1;
    // Off: as where the kernel offers no user namespaces.
    bool namespaces = true;
    // The trials reader makes this Landlock step fail for real (bad arguments).
    SandboxFailure failLandlockAt = SandboxFailure::None;
};

// Shuts the picture reader in before it decodes: no new privileges; its threads bounded; files
// readable only in the readable folders, through Landlock where the kernel offers it, else through a mount
// namespace that holds only those folders; and a system call filter that kills the process on anything
// decoding does not need, with the arguments it needs. What decoding loads on first use must be
// loaded before. Any step that fails leaves the reader unable to decode: the reason is returned
// and written to standard error.
SandboxFailure enterReaderSandbox(const ReaderConfinement& confinement);

// The version of Landlock the kernel offers, or 0 where it offers none.
int landlockVersion();

} // namespace molvara
