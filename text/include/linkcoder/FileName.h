// The name of the file that a download address points at, as a person reads it.
#pragma once

#include <linkcoder/CodePage.h>

#include <optional>
#include <string>
#include <string_view>

namespace linkcoder {

// The last path segment of `address` (without its query or fragment), NAME of
// an "ed2k://|file|NAME|…" address, or the "dn=" of a "magnet:" address;
// percent-decoded and read as BytesToText(bytes) reads an address, with what
// would disguise it, line breaks too, written as the %XX of its bytes
// (EscapeDisguises, Disguises::InNames): valid UTF-8 that no title, record or
// line is forged with. It may hold "/", "\" and "..": it is no path to use
// unchecked. Empty when the address names no file ("http://example.com/").
// Given `reading` (the one its page's vote gives it, PageVote), the name is
// read so instead.
std::string FileNameOf(std::string_view address, std::optional<Charset> reading = std::nullopt);

// How the bytes of the file name of `address` read alone (ReadingOf): what
// its page's vote takes of it.
NameReading FileNameReading(std::string_view address);

// `name` (as FileNameOf gives it) as the name of a file in a folder it must
// not leave, as aria2 reads it from "out=": the spaces, tabs and line breaks
// that aria2 drops at both ends dropped first; then each "/", "\" and control
// character as "_", and a leading "." or "-" too, so that it is no hidden
// file, no option and never "." or ".."; cut to at most 244 bytes at a
// character, keeping a short extension, so that aria2's ".aria2" and ".N" fit
// in 255. A name that is nothing, "." or ".." once trimmed is "download".
// Empty stays empty: the downloader names the file itself.
std::string SafeFileName(std::string_view name);

// `name` (as FileNameOf gives it) as the name of a file saved through a
// browser's downloads API: SafeFileName's, then as both Chromium and Firefox
// take it: each of " * : < > ? | %, each control or format character and
// each other that disguises a name as "_", and no space, "." or "~" at either
// end, nor U+00A0 or U+3000 (Chromium refuses "~a.zip", U+200B and a trailing
// space as "Invalid filename", Firefox ".a" and "a."; Firefox turns "%" into
// "_" itself).
// Empty when nothing is left: the browser names the file.
std::string BrowserDownloadName(std::string_view name);

// `address` as one line of text that a person reads and a downloader takes:
// as it is where it reads as UTF-8 text (BytesToText would take it so), with
// each space and each character that would disguise it (EscapeDisguises,
// Disguises::All) written as "%" and two hex digits for each of its bytes, and
// its host and user name as EscapeAddressDisguises shows them; when it is not
// UTF-8 text (code page 936 bytes, say), each character that is not printable
// ASCII written so, all of its bytes, the dots of its user name as %2E, and
// its host in its "xn--" form where it reads as code page 936. In a URL "%XX"
// stands for the byte itself, so a downloader asks the server for exactly the
// address's bytes. Returns `address` itself when it needs no escape, else the
// escaped form, made in `room`. Given `reading` (the one its page's vote gives
// it), the address is read so instead, and as UTF-8 only where it is UTF-8.
std::string_view PrintableAddress(std::string_view address, std::string& room,
                                  std::optional<Charset> reading = std::nullopt);

// `bytes` themselves when they are valid UTF-8; otherwise with every byte
// that is not ASCII as "%" and two upper-case hex digits. Either way valid
// text, and as an address it asks a server for the same bytes.
std::string Utf8OrPercentEscaped(std::string_view bytes);

}  // namespace linkcoder
