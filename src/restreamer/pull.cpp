#include "restreamer/pull.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <atomic>

#include "base/log.h"
#include "base/text.h"
#include "restreamer/tls_tunnel.h"

namespace tessaron::restreamer {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int io_buffer_bytes = 64 << 10;
/// How much of the stream libavformat reads to learn its picture size, before the first packet reaches us.
constexpr auto analyze = std::chrono::seconds(2);

std::string av_text(int code) {
  std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
  av_strerror(code, text.data(), text.size());
  return text.data();
}

struct InputCloser {
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct OutputCloser {
  void operator()(AVFormatContext* output) const {
    if (output->pb) {
      av_freep(static_cast<void*>(&output->pb->buffer));
      avio_context_free(&output->pb);
    }
    avformat_free_context(output);
  }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct DictionaryFreer {
  void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

/// What libavformat's blocking calls ask whether to give up.
struct Watch {
  const PullHooks* hooks;
  Duration silence;
  std::atomic<Clock::rep> last_data{Clock::now().time_since_epoch().count()};
  std::atomic<bool> silent = false;

  void heard(Clock::duration ahead = {}) { last_data = (Clock::now() + ahead).time_since_epoch().count(); }

  static int interrupted(void* opaque) {
    auto& watch = *static_cast<Watch*>(opaque);
    if (watch.hooks->should_stop()) return 1;
    const auto since = Clock::now() - Clock::time_point(Clock::duration(watch.last_data.load()));
    if (since > watch.silence) {
      watch.silent = true;
      return 1;
    }
    return 0;
  }
};

/// The output's bytes, as the muxer writes them, cut into segments.
struct Sink {
  Mp4Cutter cutter;
  std::string written;

  static int write(void* opaque, u8* data, int size) {
    static_cast<Sink*>(opaque)->written.append(reinterpret_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    return size;
  }

  Result<Mp4Cutter::Pieces> take() { return cutter.take(std::exchange(written, {})); }
};

std::string hex_byte(u8 byte) {
  return fmt::format("{:02X}", byte);
}

/// The avc1 codec of MSE from the stream's parameter sets: profile, constraints and level.
std::string h264_codec(std::span<const u8> extradata) {
  if (extradata.size() >= 4 && extradata[0] == 1)
    return "avc1." + hex_byte(extradata[1]) + hex_byte(extradata[2]) + hex_byte(extradata[3]);
  for (std::size_t at = 0; at + 4 < extradata.size(); ++at) {
    if (extradata[at] != 0 || extradata[at + 1] != 0 || extradata[at + 2] != 1) continue;
    if ((extradata[at + 3] & 0x1f) == 7 && at + 6 < extradata.size())
      return "avc1." + hex_byte(extradata[at + 4]) + hex_byte(extradata[at + 5]) +
             hex_byte(extradata[at + 6]);
  }
  return "avc1.42E01E";
}

/// Opens `opened`, which is `source` itself or the tunnel that leads to it, where HTTP asks for the camera
/// by `host_header`; errors name the source.
Result<std::unique_ptr<AVFormatContext, InputCloser>> open_input(const Source& opened, const Source& source,
                                                                 const std::string& host_header,
                                                                 const Limits& limits, Watch& watch) {
  AVFormatContext* input = avformat_alloc_context();
  if (!input) return failed("out of memory");
  input->interrupt_callback = {&Watch::interrupted, &watch};
  AVDictionary* raw = nullptr;
  const auto timeout_us = std::to_string(std::chrono::microseconds(limits.silence).count());
  av_dict_set(&raw, "timeout", timeout_us.c_str(), 0);
  const auto analyze_us = std::to_string(std::chrono::microseconds(analyze).count());
  av_dict_set(&raw, "analyzeduration", analyze_us.c_str(), 0);
  av_dict_set(&raw, "probesize", "2000000", 0);
  const AVInputFormat* format = nullptr;
  if (opened.kind == Source::Kind::Rtsp) {
    format = av_find_input_format("rtsp");
    // Interleaved over the one connection: no ports to open towards the camera, and TLS covers the media.
    av_dict_set(&raw, "rtsp_transport", "tcp", 0);
    av_dict_set(&raw, "protocol_whitelist", opened.tls ? "tls,tcp" : "tcp", 0);
  } else {
    // HTTPS has come through the tunnel, which checked the certificate: what reaches libavformat is plain.
    av_dict_set(&raw, "protocol_whitelist", "http,tcp", 0);
    // Containers that carry the video themselves: no playlist, no list of other files to open.
    av_dict_set(&raw, "format_whitelist", "mpegts,h264,hevc,flv,matroska", 0);
    // A camera's stream is read once, front to back, over the one connection that a tunnel takes.
    av_dict_set(&raw, "reconnect", "0", 0);
    av_dict_set(&raw, "seekable", "0", 0);
    if (!host_header.empty()) av_dict_set(&raw, "headers", ("Host: " + host_header + "\r\n").c_str(), 0);
  }
  const int status = avformat_open_input(&input, opened.url.c_str(), format, &raw);
  std::unique_ptr<AVDictionary, DictionaryFreer> left(raw);
  if (status < 0) {
    if (watch.silent) return failed("{} did not answer within {} ms", source.shown(), limits.silence.count());
    return failed("could not open {}: {}", source.shown(), av_text(status));
  }
  std::unique_ptr<AVFormatContext, InputCloser> owned(input);
  const int found = avformat_find_stream_info(input, nullptr);
  if (found < 0) return failed("could not read the stream of {}: {}", source.shown(), av_text(found));
  return owned;
}

}  // namespace

Result<> pull(const Source& source, const Limits& limits, PullHooks& hooks) {
  Watch watch{.hooks = &hooks, .silence = limits.silence};
  // libavformat's TLS takes any certificate unless told otherwise, and its RTSP demuxer cannot be told: a
  // camera whose certificate must be checked is reached through a tunnel of our own, which checks it and the
  // camera's name.
  std::unique_ptr<TlsTunnel> tunnel;
  Source opened = source;
  std::string host_header;
  if (source.verify_tls) {
    const auto endpoint = TRY(endpoint_of(source));
    tunnel = TRY(TlsTunnel::open(endpoint.host, endpoint.port, limits.silence,
                                 [&hooks] { return hooks.should_stop(); }));
    const auto* scheme = source.kind == Source::Kind::Rtsp ? "rtsp" : "http";
    opened.url =
        fmt::format("{}://{}127.0.0.1:{}{}", scheme, endpoint.userinfo, tunnel->local_port(), endpoint.rest);
    opened.tls = false;
    // The web server at the camera is asked for its own name, not the tunnel's.
    const auto host = endpoint.host.contains(':') ? "[" + endpoint.host + "]" : endpoint.host;
    host_header = endpoint.port == 443 ? host : fmt::format("{}:{}", host, endpoint.port);
  }
  // The camera is heard from while the stream is analysed, though none of it reaches us yet.
  watch.heard(analyze);
  auto input = TRY(open_input(opened, source, host_header, limits, watch));
  watch.heard();

  const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return failed("{} sends no video", source.shown());
  const AVStream* in = input->streams[index];
  const auto codec_id = in->codecpar->codec_id;
  if (codec_id != AV_CODEC_ID_H264 && codec_id != AV_CODEC_ID_HEVC)
    return failed("{} sends {} video; only H.264 and H.265 play live", source.shown(),
                  avcodec_get_name(codec_id));

  AVFormatContext* raw_output = nullptr;
  if (avformat_alloc_output_context2(&raw_output, nullptr, "mp4", nullptr) < 0 || !raw_output)
    return failed("could not set up the MP4 muxer");
  std::unique_ptr<AVFormatContext, OutputCloser> output(raw_output);
  Sink sink;
  auto* buffer = static_cast<u8*>(av_malloc(io_buffer_bytes));
  output->pb = avio_alloc_context(buffer, io_buffer_bytes, 1, &sink, nullptr, &Sink::write, nullptr);
  if (!output->pb) {
    av_free(buffer);
    return failed("out of memory");
  }
  output->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVStream* out = avformat_new_stream(output.get(), nullptr);
  if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) return failed("out of memory");
  out->codecpar->codec_tag = codec_id == AV_CODEC_ID_HEVC ? MKTAG('h', 'v', 'c', '1') : 0;
  out->time_base = in->time_base;

  AVDictionary* raw_options = nullptr;
  av_dict_set(&raw_options, "movflags", "empty_moov+default_base_moof+frag_keyframe", 0);
  const int headed = avformat_write_header(output.get(), &raw_options);
  std::unique_ptr<AVDictionary, DictionaryFreer> unused(raw_options);
  if (headed < 0) return failed("could not start the MP4 of {}: {}", source.shown(), av_text(headed));
  avio_flush(output->pb);
  auto pieces = TRY(sink.take());
  if (!pieces.init) return failed("the MP4 muxer wrote no initialisation segment");
  const std::span<const u8> extradata(in->codecpar->extradata,
                                      static_cast<std::size_t>(std::max(0, in->codecpar->extradata_size)));
  log::info("{} sends {} video, {}×{}", source.shown(), avcodec_get_name(codec_id), in->codecpar->width,
            in->codecpar->height);
  hooks.on_video({.codec = codec_id == AV_CODEC_ID_HEVC ? "hvc1.1.6.L93.B0" : h264_codec(extradata),
                  .init_segment = std::move(*pieces.init),
                  .width = in->codecpar->width,
                  .height = in->codecpar->height});

  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  if (!packet) return failed("out of memory");
  std::optional<i64> first_dts;
  i64 last_dts = std::numeric_limits<i64>::min();
  while (true) {
    const int read = av_read_frame(input.get(), packet.get());
    if (read < 0) {
      if (hooks.should_stop()) return {};
      if (watch.silent) return failed("no picture from {} for {} ms", source.shown(), limits.silence.count());
      if (read == AVERROR_EOF) return failed("{} ended the stream", source.shown());
      return failed("lost {}: {}", source.shown(), av_text(read));
    }
    watch.heard();
    const auto unref = [&] { av_packet_unref(packet.get()); };
    if (packet->stream_index != index) {
      unref();
      continue;
    }
    if (packet->dts == AV_NOPTS_VALUE) packet->dts = packet->pts;
    // A picture before the first keyframe cannot be decoded, and one without a time cannot be placed.
    if (packet->dts == AV_NOPTS_VALUE || (!first_dts && !(packet->flags & AV_PKT_FLAG_KEY))) {
      unref();
      continue;
    }
    if (!first_dts) first_dts = packet->dts;
    packet->dts -= *first_dts;
    packet->pts = packet->pts == AV_NOPTS_VALUE ? packet->dts : packet->pts - *first_dts;
    if (packet->dts <= last_dts) {  // the muxer refuses time that goes back, and so would the player
      unref();
      continue;
    }
    last_dts = packet->dts;
    av_packet_rescale_ts(packet.get(), in->time_base, out->time_base);
    packet->stream_index = 0;
    packet->pos = -1;
    const int written = av_write_frame(output.get(), packet.get());
    unref();
    if (written < 0) return failed("could not copy the video of {}: {}", source.shown(), av_text(written));
    avio_flush(output->pb);
    for (auto& fragment : TRY(sink.take()).fragments) hooks.on_fragment(std::move(fragment));
    if (hooks.should_stop()) return {};
  }
}

void route_libav_log() {
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback([](void* context, int level, const char* format, va_list arguments) {
    if (level > av_log_get_level()) return;
    std::array<char, 1024> line{};
    int prefix = 1;
    va_list copy;
    va_copy(copy, arguments);
    av_log_format_line2(context, level, format, copy, line.data(), static_cast<int>(line.size()), &prefix);
    va_end(copy);
    const auto text = trim(without_credentials(line.data()));
    if (!text.empty()) log::error("libav: {}", text);
  });
}

}  // namespace tessaron::restreamer
