/*
 * Encodes interleaved float samples with the container's audio encoder. The constructor opens the
 * codec and allocates one frame of the codec's frame size. Encode converts samples into that frame
 * one at a time and sends it whenever it is full. Flush pads a partial last frame with silence,
 * signals end of stream and drains. Drain hands each ready packet to the caller's callback and
 * unrefs it right after, and pts count samples.
 */
#include "media/audio_encoder.h"

#include <new>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "media/library_log.h"
#include "media/media_error.h"

namespace media {

namespace {

// A sample of `format` for channel c of sample i, from -1 to 1.
void Store(AVFrame& frame, AVSampleFormat format, int channel, int i, float value) {
  // Planar formats write to that channel's own plane, while packed formats interleave into
  // data[0]; for stereo, sample 2 of channel 1 goes to index 5.
  switch (format) {
    case AV_SAMPLE_FMT_FLTP:
      reinterpret_cast<float*>(frame.extended_data[channel])[i] = value;
      break;
    case AV_SAMPLE_FMT_S16P:
      reinterpret_cast<int16_t*>(frame.extended_data[channel])[i] =
          static_cast<int16_t>(value * 32767.0f);
      break;
    case AV_SAMPLE_FMT_S16:
      reinterpret_cast<int16_t*>(frame.data[0])[i * frame.ch_layout.nb_channels + channel] =
          static_cast<int16_t>(value * 32767.0f);
      break;
    // This branch is for AV_SAMPLE_FMT_FLT, the only other format SampleFormatFor picks.
    default:
      reinterpret_cast<float*>(frame.data[0])[i * frame.ch_layout.nb_channels + channel] = value;
      break;
  }
}

bool Takes(const AVCodec& codec, AVSampleFormat format) {
  // A codec that lists no sample formats is taken to accept planar float only.
  if (!codec.sample_fmts) return format == AV_SAMPLE_FMT_FLTP;
  for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == format) return true;
  }
  return false;
}

AVSampleFormat SampleFormatFor(const AVCodec& codec) {
  // The formats are tried in order of preference: planar float, packed float, then the two 16-bit
  // layouts.
  for (AVSampleFormat format :
       {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S16}) {
    if (Takes(codec, format)) return format;
  }
  throw MediaError(std::string("the audio encoder ") + codec.name + " takes no sample format here");
}

}  // namespace

AudioEncoder::AudioEncoder(const AVOutputFormat& container, int sample_rate, int channels) {
  CaptureLibraryLog();
  const AVCodec* codec = avcodec_find_encoder(container.audio_codec);
  if (!codec) {
    throw MediaError(std::string("no audio encoder for the ") + container.name + " container");
  }
  name_ = codec->name;
  context_.reset(avcodec_alloc_context3(codec));
  if (!context_) throw std::bad_alloc();
  AVCodecContext& c = *context_;
  c.sample_rate = sample_rate;
  c.sample_fmt = SampleFormatFor(*codec);
  av_channel_layout_default(&c.ch_layout, channels);
  // With a time base of 1/sample_rate, a pts is a count of samples.
  c.time_base = {1, sample_rate};
  if (container.flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ForgetLibraryError();
  if (const int error = avcodec_open2(&c, codec, nullptr); error < 0)
    throw MediaError("the audio encoder " + name_ + " refuses the sound: " + Reason(error));
  frame_->format = c.sample_fmt;
  // A codec that reports no frame size gets frames of 1024 samples.
  frame_->nb_samples = c.frame_size > 0 ? c.frame_size : 1024;
  frame_->sample_rate = sample_rate;
  if (av_channel_layout_copy(&frame_->ch_layout, &c.ch_layout) < 0 ||
      av_frame_get_buffer(frame_.get(), 0) < 0) {
    throw std::bad_alloc();
  }
}

void AudioEncoder::Encode(std::span<const float> samples, const PacketUse& use) {
  const int channels = context_->ch_layout.nb_channels;
  // A trailing group shorter than one sample per channel is ignored; five floats of stereo encode
  // two samples and drop the last float.
  for (size_t i = 0; i + channels <= samples.size(); i += channels) {
    // The buffer is made writable only at the start of a frame, because the encoder may still hold
    // a reference to the frame it was last sent.
    if (filled_ == 0 && av_frame_make_writable(frame_.get()) < 0) throw std::bad_alloc();
    for (int channel = 0; channel < channels; ++channel)
      Store(*frame_, context_->sample_fmt, channel, filled_, samples[i + channel]);
    if (++filled_ == frame_->nb_samples) SendFrame(use);
  }
}

void AudioEncoder::SendFrame(const PacketUse& use) {
  frame_->pts = next_pts_;
  // With 1024-sample frames, successive pts are 0, 1024, 2048.
  next_pts_ += frame_->nb_samples;
  filled_ = 0;
  ForgetLibraryError();
  if (const int error = avcodec_send_frame(context_.get(), frame_.get()); error < 0)
    throw MediaError("the audio encoder " + name_ + " failed: " + Reason(error));
  Drain(use);
}

void AudioEncoder::Flush(const PacketUse& use) {
  if (filled_ > 0) {
    const int channels = context_->ch_layout.nb_channels;
    // The rest of the frame is filled with zero samples up to nb_samples.
    while (filled_ < frame_->nb_samples) {
      for (int channel = 0; channel < channels; ++channel)
        Store(*frame_, context_->sample_fmt, channel, filled_, 0.0f);
      ++filled_;
    }
    SendFrame(use);
  }
  // A null frame tells the encoder that input has ended; its result is not checked.
  avcodec_send_frame(context_.get(), nullptr);
  Drain(use);
}

void AudioEncoder::Drain(const PacketUse& use) {
  while (true) {
    const int error = avcodec_receive_packet(context_.get(), packet_.get());
    // EAGAIN means the encoder needs more input, and EOF means it is finished after a flush.
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return;
    if (error < 0) throw MediaError("the audio encoder " + name_ + " failed: " + Reason(error));
    use(packet_.get());
    // The packet is unreferenced after `use`, so a callback must take its own reference to keep
    // the data.
    av_packet_unref(packet_.get());
  }
}

}  // namespace media
