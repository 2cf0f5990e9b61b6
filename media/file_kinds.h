// What a tool needs to know of a file before choosing how to treat it:
// whether the FFmpeg libraries read it as media (told by its content), and
// whether an output's name tells a container they write.
#ifndef LEVELWISE_MEDIA_FILE_KINDS_H
#define LEVELWISE_MEDIA_FILE_KINDS_H

#include <string>

namespace media {

// True when the libraries recognise the content of the file at `path` as a
// container or stream they can demux; false for anything else, a file that
// cannot be opened included (its opener reports that).
bool IsMediaFile(const std::string& path);

// True when `name`'s extension names a container the libraries write.
bool NamesContainer(const std::string& name);

}  // namespace media

#endif
