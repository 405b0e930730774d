/*
 * Holds the limits every reader and the window agree on, the numbered reasons a picture is refused
 * and the text shown for each. A fault is sent between processes as its number, so the window
 * picks the text for a number, and a decoder never supplies the words. faultTemplate gives a
 * template whose %1 and %2 are filled by the caller; faultNamesSize says which templates take a
 * width and height, and sandboxFailureText supplies the %1 of NoSandbox. isReaderFault depends on
 * the order of PictureFault, so a new reader fault belongs between FileTooLarge and NoSandbox.
 */
#pragma once

#include <cstdint>

namespace molvara {

// The largest picture file taken: it is mapped, not read, and only the part shown is decoded.
inline constexpr std::int64_t MaxPictureFileBytes = std::int64_t(2) << 30;
// Metafiles and the small formats are converted whole, in memory.
inline constexpr std::int64_t MaxWholeFileBytes = 64 * 1024 * 1024;
// At 4 bytes a pixel this bounds the kept pixels to 160,000,000 bytes; faultText fills the
// FarTooManyPixels template with this number.
inline constexpr std::int64_t MaxPicturePixels = 40'000'000;

// Why a picture is not shown. The reader process sends these as numbers, so the window's
// process never shows text that came out of a decoder.
enum class PictureFault : std::uint32_t
{
    // Zero means nothing went wrong, and its template is the empty string.
    None,
    // Found by the window's own checks.
    NoSuchFile,
    NotRegularFile,
    Unreadable,
    // Found by the picture reader.
    FileTooLarge,
    ChangedWhileRead,
    ReadError,
    Empty,
    NotAPicture,
    CutShort,
    Undecodable,
    TooManyPixels,
    TooManyRecords,
    LengthMismatch,
    RecordCutOff,
    BadRecordSize,
    MisplacedHeader,
    NoEndRecord,
    NoSize,
    NotConverted,
    ForeignReference,
    UnreadableGlyphNumbers,
    MisalignedText,
    HugeArc,
    ArcAngleNotFinite,
    HugeFont,
    HugeBitmap,
    BitmapPastItsEdges,
    MisalignedBitmap,
    SizeNotKnown,
    FarTooManyPixels,
    ProgressiveTooLarge,
    WholeFileTooLarge,
    // Sent together with a SandboxFailure, whose text fills this template's %1.
    NoSandbox,
    // What became of the picture reader.
    TookTooLong,
    // Reported about the reader process itself rather than sent by it, so isReaderFault rejects
    // these three.
    ReaderFailed,
    BrokeSandbox,
};

// Why the reader could not shut itself in; sent with PictureFault::NoSandbox.
enum class SandboxFailure : std::uint32_t
{
    None,
    NoNewPrivileges,
    MoreThanOneThread,
    ThreadLimit,
    LandlockRuleset,
    LandlockRule,
    LandlockRestrict,
    NoNamespace,
    Filter,
};

// Gives the clause that completes the NoSandbox text, for example "…cannot shut itself in here: it
// runs more than one thread".
inline const char* sandboxFailureText(SandboxFailure failure)
{
    switch (failure) {
    // clang-format off
    case SandboxFailure::None:              return "";
    case SandboxFailure::NoNewPrivileges:   return "it cannot give up privileges";
    case SandboxFailure::MoreThanOneThread: return "it runs more than one thread";
    case SandboxFailure::ThreadLimit:       return "it cannot bound its threads";
    case SandboxFailure::LandlockRuleset:   return "Landlock refused its rule set";
    case SandboxFailure::LandlockRule:      return "Landlock refused a rule";
    case SandboxFailure::LandlockRestrict:  return "Landlock refused to restrict it";
    case SandboxFailure::NoNamespace:       return "the kernel offers neither Landlock nor user namespaces";
    case SandboxFailure::Filter:            return "its system call filter cannot be installed";
        // clang-format on
    }
    // Reached only for a number that names no enumerator, such as 9 cast from what a process sent;
    // callers get a null pointer there.
    return nullptr;
}

// The reasons a picture reader may send.
inline bool isReaderFault(std::uint32_t fault)
{
    // Accepts the numbers 4 (FileTooLarge) through 33 (NoSandbox). A reader sending 3 (Unreadable)
    // or 34 (TookTooLong) is sending a reason only the window may find, and the check fails.
    return fault >= std::uint32_t(PictureFault::FileTooLarge) &&
           fault <= std::uint32_t(PictureFault::NoSandbox);
}

// The refusals whose text names the picture's width and height.
inline bool faultNamesSize(PictureFault fault)
{
    // Both templates read "%1 x %2", so these refusals carry a width and a height in
    // DecodedPicture::size or DecodedRows::size.
    return fault == PictureFault::TooManyPixels || fault == PictureFault::ProgressiveTooLarge;
}

// Every enumerator has a case, so the switch returns before its end for any named fault.
inline const char* faultTemplate(PictureFault fault)
{
    switch (fault) {
    // clang-format off
    case PictureFault::None:             return "";
    case PictureFault::NoSuchFile:       return "no such file";
    case PictureFault::NotRegularFile:   return "not a regular file";
    // These two texts spell out MaxPictureFileBytes (2 << 30 bytes, 2 GiB) and MaxWholeFileBytes
    // (64 MiB); changing either constant leaves its text stale.
    case PictureFault::FileTooLarge:     return "too large (over 2 GiB)";
    case PictureFault::WholeFileTooLarge: return "too large (over 64 MiB for this kind of picture)";
    // The %1 is a detail the window's own check supplies.
    case PictureFault::Unreadable:       return "cannot be read (%1)";
    case PictureFault::ChangedWhileRead: return "cannot be read (it changed while being read)";
    case PictureFault::SizeNotKnown:     return "not a picture file (its size is not known in advance)";
    case PictureFault::ReadError:        return "cannot be read (reading it failed)";
    case PictureFault::Empty:            return "not a picture this program reads (the file is empty)";
    case PictureFault::NotAPicture:      return "not a picture this program reads";
    case PictureFault::CutShort:         return "not a picture this program reads (the file is cut short)";
    case PictureFault::Undecodable:      return "not a picture this program reads (its data cannot be decoded)";
    case PictureFault::TooManyPixels:    return "too large (%1 x %2 pixels)";
    // faultText ignores its details for this fault and fills %1 with MaxPicturePixels, since the
    // declared size may not fit in the numbers sent.
    case PictureFault::FarTooManyPixels: return "too large (more than %1 pixels)";
    case PictureFault::ProgressiveTooLarge: return "too large (a progressive JPEG of %1 x %2 pixels needs more memory than the picture reader has)";
    case PictureFault::TooManyRecords:   return "too large (too many drawing records)";
    case PictureFault::LengthMismatch:   return "not a picture this program reads (its length does not match its header)";
    case PictureFault::RecordCutOff:     return "not a picture this program reads (a record is cut off)";
    case PictureFault::BadRecordSize:    return "not a picture this program reads (a record has a bad size)";
    case PictureFault::MisplacedHeader:  return "not a picture this program reads (misplaced header)";
    case PictureFault::NoEndRecord:      return "not a picture this program reads (no end record)";
    case PictureFault::NoSize:           return "not a picture this program reads (it has no size)";
    case PictureFault::NotConverted:     return "not a picture this program reads (its drawing could not be converted)";
    case PictureFault::ForeignReference: return "not a picture this program reads (its drawing refers to other files)";
    case PictureFault::BitmapPastItsEdges: return "not a picture this program reads (a bitmap in it runs past its edges)";
    case PictureFault::MisalignedBitmap: return "not a picture this program reads (a bitmap in it lies at an odd offset)";
    case PictureFault::HugeBitmap:       return "not a picture this program reads (a bitmap in it is too large)";
    case PictureFault::HugeArc:          return "not a picture this program reads (an arc in it is too large)";
    case PictureFault::ArcAngleNotFinite: return "not a picture this program reads (an arc in it has an angle that is not a finite number)";
    case PictureFault::HugeFont:         return "not a picture this program reads (a font in it is too large)";
    case PictureFault::MisalignedText:   return "not a picture this program reads (its text lies at an odd offset)";
    case PictureFault::UnreadableGlyphNumbers: return "not a picture this program reads (its text is given as glyph numbers that cannot be looked up in its fonts)";
    case PictureFault::TookTooLong:      return "took too long";
    case PictureFault::ReaderFailed:     return "the picture could not be decoded";
    case PictureFault::NoSandbox:        return "the picture could not be decoded (the picture reader cannot shut itself in here: %1)";
    case PictureFault::BrokeSandbox:     return "the picture could not be decoded (its reader tried what its sandbox forbids)";
        // clang-format on
    }
    // A number outside the enum, cast from what a process sent, still gets a general reason rather
    // than a null pointer.
    return "the picture could not be decoded";
}

} // namespace molvara
