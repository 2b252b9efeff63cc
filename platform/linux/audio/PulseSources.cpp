#include "platform/linux/audio/PulseSources.h"

#include <pulse/pulseaudio.h>

namespace velvane::PulseSources {

namespace {

struct Listing {
    const PulseConnection* connection;
    std::vector<PulseSource> sources;
    bool done = false;
};

void collect(pa_context*, const pa_source_info* info, int last, void* userdata) {
    auto* listing = static_cast<Listing*>(userdata);
    if (last == 0 && info != nullptr) {
        listing->sources.push_back(fromInfo(*info));
        return;
    }
    listing->done = true;
    listing->connection->wake();
}

std::vector<PulseSource> ask(const PulseConnection& connection, pa_operation* operation,
                             Listing& listing) {
    if (operation == nullptr) {
        return {};
    }
    const bool answered = connection.waitFor([&] { return listing.done; }, answerLimit);
    // Cancelled before the listing goes out of scope, so that a late answer finds nothing.
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return answered ? listing.sources : std::vector<PulseSource>{};
}

}  // namespace

PulseSource fromInfo(const pa_source_info& info) {
    return {info.name != nullptr ? info.name : "",
            {info.sample_spec.channels, static_cast<double>(info.sample_spec.rate)},
            info.monitor_of_sink != PA_INVALID_INDEX};
}

std::optional<PulseSource> defaultSource(const PulseConnection& connection) {
    if (!connection.ready()) {
        return std::nullopt;
    }
    Listing listing{&connection, {}, false};
    const std::vector<PulseSource> found =
        ask(connection,
            pa_context_get_source_info_by_name(connection.context(), "@DEFAULT_SOURCE@", collect,
                                               &listing),
            listing);
    return found.empty() ? std::nullopt : std::optional<PulseSource>(found.front());
}

std::vector<PulseSource> all(const PulseConnection& connection) {
    if (!connection.ready()) {
        return {};
    }
    Listing listing{&connection, {}, false};
    return ask(connection, pa_context_get_source_info_list(connection.context(), collect, &listing),
               listing);
}

}  // namespace velvane::PulseSources
