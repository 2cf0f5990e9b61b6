// The FFmpeg libraries' own messages. They are not printed: a run reports
// one line per failure, and the libraries' warnings (a deprecated pixel
// format, a guessed timestamp) are no business of a user's. Their last error
// line is kept instead, to say why a call failed.
#ifndef LEVELWISE_MEDIA_LIBRARY_LOG_H
#define LEVELWISE_MEDIA_LIBRARY_LOG_H

#include <string>
#include <vector>

namespace media {

// Installs the capture; the first call does, later ones do nothing.
void CaptureLibraryLog();
// Forgets the error line kept so far, before a call whose failure will be
// explained.
void ForgetLibraryError();
// The last error line the libraries logged since ForgetLibraryError, or "".
std::string LastLibraryError();

// The warnings `context` (an encoder's) logs from now on are kept, once
// each, until TakeWarnings: an encoder's warnings are the user's business,
// the libraries' others not.
void KeepWarningsOf(const void* context);
std::vector<std::string> TakeWarnings();

// FFmpeg's text for an error code, e.g. "Invalid data found when processing
// input".
std::string ErrorText(int error);
// ErrorText, followed by the libraries' own last error line where there is
// one and it says more: "Invalid argument (width not divisible by 2)".
std::string Reason(int error);

}  // namespace media

#endif
