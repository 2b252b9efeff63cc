// A stream for tests: a PipeWire client sending pictures (or sound) into PipeWire, as a
// screen-cast portal, a recorder or a player does, with the properties it is given. Without a
// media.class among them, PipeWire names the stream after its direction and media:
// Stream/Output/Video or Stream/Output/Audio. It sends no frames, runs until SIGTERM or SIGINT
// and prints "ready" once its node exists.
//
//   velvane-test-stream video|audio NODE-NAME [KEY=VALUE]...
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

namespace {

struct Stream {
    pw_main_loop* loop = nullptr;
    bool announced = false;
};

void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto* stream = static_cast<Stream*>(data);
    if (state == PW_STREAM_STATE_ERROR) {
        std::fprintf(stderr, "stream error: %s\n", error != nullptr ? error : "");
        pw_main_loop_quit(stream->loop);
        return;
    }
    if (state == PW_STREAM_STATE_PAUSED && !stream->announced) {
        stream->announced = true;
        std::printf("ready\n");
        std::fflush(stdout);
    }
}

const spa_pod* videoFormat(spa_pod_builder& builder) {
    spa_video_info_raw format{};
    format.format = SPA_VIDEO_FORMAT_RGBx;
    format.size = spa_rectangle{320, 240};
    format.framerate = spa_fraction{25, 1};
    return spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &format);
}

const spa_pod* audioFormat(spa_pod_builder& builder) {
    spa_audio_info_raw format{};
    format.format = SPA_AUDIO_FORMAT_F32;
    format.rate = 48000;
    format.channels = 2;
    return spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &format);
}

// KEY=VALUE arguments; false on one without "=".
bool addProperties(pw_properties* properties, int count, char** arguments) {
    for (int index = 0; index < count; ++index) {
        const std::string argument = arguments[index];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        pw_properties_set(properties, argument.substr(0, equals).c_str(),
                          argument.substr(equals + 1).c_str());
    }
    return true;
}

void quit(void* data, int) {
    pw_main_loop_quit(static_cast<Stream*>(data)->loop);
}

}  // namespace

int main(int argc, char** argv) {
    const bool video = argc >= 3 && std::strcmp(argv[1], "video") == 0;
    const bool audio = argc >= 3 && std::strcmp(argv[1], "audio") == 0;
    if (!video && !audio) {
        std::fprintf(stderr, "usage: %s video|audio NODE-NAME [KEY=VALUE]...\n", argv[0]);
        return 2;
    }
    pw_init(&argc, &argv);
    pw_properties* properties = pw_properties_new(PW_KEY_NODE_NAME, argv[2], nullptr);
    if (!addProperties(properties, argc - 3, argv + 3)) {
        std::fprintf(stderr, "properties are KEY=VALUE\n");
        return 2;
    }
    Stream stream;
    stream.loop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(stream.loop);
    pw_loop_add_signal(loop, SIGTERM, quit, &stream);
    pw_loop_add_signal(loop, SIGINT, quit, &stream);

    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    pw_stream* output = pw_stream_new_simple(loop, argv[2], properties, &events, &stream);

    std::uint8_t storage[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof(storage));
    const spa_pod* params[] = {video ? videoFormat(builder) : audioFormat(builder)};
    const auto flags =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(output, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
        std::fprintf(stderr, "cannot connect the stream\n");
        return 1;
    }
    pw_main_loop_run(stream.loop);

    pw_stream_destroy(output);
    pw_main_loop_destroy(stream.loop);
    pw_deinit();
    return 0;
}
