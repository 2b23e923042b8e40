// The standard streams as the system hands them over. A descriptor here and in
// the other system headers of the command line is the C library's number for
// an open file (on Windows the C run-time's, whose handle _get_osfhandle gives).
#pragma once

namespace linkcoder::cli {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Readies the standard streams before anything is read or written: each is
// read and written as bytes, with no line ends turned into others; a write to
// a pipe whose reader has gone fails (std::errc::broken_pipe) instead of
// ending the program; and a stream that is closed at start-up keeps its
// number, held by a descriptor that can be neither read nor written, so that
// no file the program opens later takes the number, where a message written
// to the stream would land in it.
void PrepareStandardStreams();

// Whether `fd` is a terminal (a console), where someone may be typing.
bool IsTerminal(int fd);

// Whether the two descriptors name one file, pipe or terminal.
bool SameFile(int first, int second);

}  // namespace linkcoder::cli
