// A lossless encoder (FFV1 in Matroska) gets the filter's frames byte for
// byte: decoding the output gives what went in, for both of the filter's
// layouts and an odd size, with no conversion on the way, or only a
// lossless one.
#include <gtest/gtest.h>

#include <string>

#include "media/media_source.h"
#include "media_clips.h"

namespace {

struct RoundTripCase {
  const char* name;
  const char* encoding;
  const char* encoder;
  const char* written;  // what the output stores
};

// PNG takes no BGRA: the sink converts to RGBA, which loses nothing either,
// and Matroska stores PNG in its Windows wrapping.
const RoundTripCase kCases[] = {
    {"yuv420p", "-pix_fmt yuv420p -c:v rawvideo", "ffv1", "codec_name=ffv1\npix_fmt=yuv420p\n"},
    {"bgra", "-pix_fmt bgra -c:v ffv1", "ffv1", "codec_name=ffv1\npix_fmt=bgra\n"},
    {"bgra_as_png", "-pix_fmt bgra -c:v ffv1", "png", "codec_name=png\npix_fmt=rgba\n"},
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
  *out << c.name;
}

class LosslessRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LosslessRoundTrip, DecodesToTheBytesThatWentIn) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.nut");
  const std::string output = folder.Path("out.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=65x37:rate=10 -frames:v 6 " + std::string(GetParam().encoding) +
         " " + Quote(clip));
  media::SinkSettings settings;
  settings.video_codec = GetParam().encoder;
  PassThrough(clip, output, settings);

  EXPECT_EQ(Probe(output, "v:0", "stream=codec_name,pix_fmt"), GetParam().written);
  const std::vector<std::string> in = LibraryFrames(clip);
  const std::vector<std::string> out = LibraryFrames(output);
  ASSERT_EQ(in.size(), 6u);
  ASSERT_EQ(out.size(), in.size());
  for (size_t n = 0; n < in.size(); ++n)
    EXPECT_TRUE(in[n] == out[n]) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LosslessRoundTrip, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
