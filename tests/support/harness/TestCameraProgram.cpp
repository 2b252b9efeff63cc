// A camera for tests: a PipeWire video source node (media.class Video/Source, media.role
// Camera) that sends 320 × 240 RGBx frames at 25 per second while something watches it, each
// with a red left half and a blue right half. It runs until SIGTERM or SIGINT and prints
// "ready" once its node exists.
//
//   velvane-test-camera NODE-NAME DESCRIPTION
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

namespace {

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;
constexpr std::uint32_t kBytesPerPixel = 4;
constexpr std::uint32_t kStride = kWidth * kBytesPerPixel;
constexpr std::uint32_t kFrameSize = kStride * kHeight;
constexpr long kFrameNanoseconds = 40'000'000;

struct Camera {
    pw_main_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_source* timer = nullptr;
    bool announced = false;
};

void fillFrame(std::uint8_t* pixels) {
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        std::uint8_t* row = pixels + y * kStride;
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = row + x * kBytesPerPixel;
            const bool left = x < kWidth / 2;
            pixel[0] = left ? 0xff : 0x00;
            pixel[1] = 0x00;
            pixel[2] = left ? 0x00 : 0xff;
            pixel[3] = 0xff;
        }
    }
}

void sendFrame(void* data, std::uint64_t) {
    auto* camera = static_cast<Camera*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(camera->stream);
    if (buffer == nullptr) {
        return;
    }
    spa_data& plane = buffer->buffer->datas[0];
    if (plane.data != nullptr && plane.maxsize >= kFrameSize) {
        fillFrame(static_cast<std::uint8_t*>(plane.data));
        plane.chunk->offset = 0;
        plane.chunk->size = kFrameSize;
        plane.chunk->stride = static_cast<std::int32_t>(kStride);
    }
    pw_stream_queue_buffer(camera->stream, buffer);
}

void runTimer(Camera& camera, bool running) {
    timespec interval{0, kFrameNanoseconds};
    timespec start{0, running ? 1 : 0};
    pw_loop_update_timer(pw_main_loop_get_loop(camera.loop), camera.timer, &start, &interval,
                         false);
}

void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
    auto* camera = static_cast<Camera*>(data);
    if (state == PW_STREAM_STATE_PAUSED && !camera->announced) {
        camera->announced = true;
        std::printf("ready\n");
        std::fflush(stdout);
    }
    runTimer(*camera, state == PW_STREAM_STATE_STREAMING);
}

const spa_pod* bufferParams(spa_pod_builder& builder) {
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_buffers, 0);
    spa_pod_builder_int(&builder, 8);
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_blocks, 0);
    spa_pod_builder_int(&builder, 1);
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_size, 0);
    spa_pod_builder_int(&builder, static_cast<std::int32_t>(kFrameSize));
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_stride, 0);
    spa_pod_builder_int(&builder, static_cast<std::int32_t>(kStride));
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
}

void onParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
    if (param == nullptr || id != SPA_PARAM_Format) {
        return;
    }
    auto* camera = static_cast<Camera*>(data);
    std::uint8_t storage[256];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof(storage));
    const spa_pod* params[] = {bufferParams(builder)};
    pw_stream_update_params(camera->stream, params, 1);
}

const spa_pod* formatParams(spa_pod_builder& builder) {
    spa_video_info_raw format{};
    format.format = SPA_VIDEO_FORMAT_RGBx;
    format.size = spa_rectangle{kWidth, kHeight};
    format.framerate = spa_fraction{25, 1};
    return spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &format);
}

void quit(void* data, int) {
    pw_main_loop_quit(static_cast<Camera*>(data)->loop);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NODE-NAME DESCRIPTION\n", argv[0]);
        return 2;
    }
    pw_init(&argc, &argv);
    Camera camera;
    camera.loop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    pw_loop_add_signal(loop, SIGTERM, quit, &camera);
    pw_loop_add_signal(loop, SIGINT, quit, &camera);
    camera.timer = pw_loop_add_timer(loop, sendFrame, &camera);

    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    pw_properties* properties =
        pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Camera",
                          PW_KEY_NODE_NAME, argv[1], PW_KEY_NODE_DESCRIPTION, argv[2], nullptr);
    camera.stream = pw_stream_new_simple(loop, argv[1], properties, &events, &camera);

    std::uint8_t storage[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof(storage));
    const spa_pod* params[] = {formatParams(builder)};
    const auto flags =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(camera.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
        std::fprintf(stderr, "cannot connect the camera stream\n");
        return 1;
    }
    pw_main_loop_run(camera.loop);

    pw_stream_destroy(camera.stream);
    pw_main_loop_destroy(camera.loop);
    pw_deinit();
    return 0;
}
