#include "listener.h"

namespace vornak::listening {

struct Listener::Impl {
    double SampleRate;
    ListenHints Hints;
    TransmissionSink Sink;
};

Listener::Listener(double sampleRate, ListenHints hints, TransmissionSink sink)
    : impl_(std::make_unique<Impl>(Impl{sampleRate, hints, std::move(sink)}))
{
}

Listener::~Listener() = default;
Listener::Listener(Listener&&) noexcept = default;
Listener& Listener::operator=(Listener&&) noexcept = default;

void Listener::Feed(std::span<const float>) {}

void Listener::Finish() {}

ListenState Listener::State() const
{
    return {};
}

} // namespace vornak::listening
