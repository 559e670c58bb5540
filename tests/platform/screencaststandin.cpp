// A program that shares the screen as the desktop's portal does: it offers a
// video stream into PipeWire until it is ended.
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>

#include <csignal>

namespace {

// Kept at namespace scope so that the captureless signal handler can reach the loop.
pw_main_loop *Loop = nullptr;

} // namespace

int main(int argc, char *argv[])
{
    pw_init(&argc, &argv);
    Loop = pw_main_loop_new(nullptr);
    // SIGTERM ends the loop, so the stream and the loop are torn down before the program exits.
    std::signal(SIGTERM, [](int) { pw_main_loop_quit(Loop); });
    // No callbacks are set, only the version. The struct is static so it outlives the stream that
    // points to it.
    static pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    pw_stream *stream = pw_stream_new_simple(pw_main_loop_get_loop(Loop), "screen-cast-standin",
                                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                               "Source", PW_KEY_MEDIA_ROLE, "Screen", nullptr),
                                             &events, nullptr);
    if (!stream)
        return 1;
    // Scratch space for the single format pod that is built below.
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    spa_video_info_raw info{};
    info.format = SPA_VIDEO_FORMAT_BGRx;
    info.size = SPA_RECTANGLE(320, 240);
    info.framerate = SPA_FRACTION(25, 1);
    // Offers a single raw video format: BGRx at 320×240 and 25 frames per second.
    const spa_pod *params[1] = {spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    // As the driver, the stream runs its own timing and does not wait on another node. If
    // connecting fails, the program exits with 1.
    if (pw_stream_connect(stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params, 1) < 0)
        return 1;
    pw_main_loop_run(Loop);
    pw_stream_destroy(stream);
    pw_main_loop_destroy(Loop);
    pw_deinit();
    return 0;
}
