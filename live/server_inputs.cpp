/*
 * Asks a PulseAudio server about one source by name, driving a private main loop on the calling
 * thread. The function connects a context, sends the query, and lets a callback write the result
 * into a Query on its own stack. Connecting and querying draw on one shared deadline, and whatever
 * fails or times out before a clear reply leaves Unknown.
 */
#include "server_inputs.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

namespace vornak::live {
namespace {

struct Query {
    ServerInput Answer = ServerInput::Unknown;
};

// PulseAudio calls this once with the source and once more to close the list, with a null `info`
// and `end` above 0; that closing call matches neither branch, so Present stands. Only "no such
// entity" means Absent; another error leaves Unknown.
void OnSourceInfo(pa_context* context, const pa_source_info* info, int end, void* data)
{
    auto* query = static_cast<Query*>(data);
    if (info != nullptr)
        query->Answer = ServerInput::Present;
    else if (end < 0 && pa_context_errno(context) == PA_ERR_NOENTITY)
        query->Answer = ServerInput::Absent;
}

} // namespace

ServerInput AskServerForInput(const std::string& name, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "vornak-decoder");
    // One turn of the loop, waiting no later than the deadline.
    const auto turn = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // A negative timeout would make the loop wait without end, so a spent deadline has to
        // return before the call.
        if (left.count() <= 0 || pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0)
            return false;
        return pa_mainloop_poll(loop) >= 0 && pa_mainloop_dispatch(loop) >= 0;
    };

    Query query;
    // Without NOAUTOSPAWN the question itself could start a server.
    if (context != nullptr && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && pa_context_get_state(context) != PA_CONTEXT_READY && turn()) {
        }
        if (pa_context_get_state(context) == PA_CONTEXT_READY) {
            pa_operation* operation = pa_context_get_source_info_by_name(context, name.c_str(), &OnSourceInfo, &query);
            while (operation != nullptr && pa_operation_get_state(operation) == PA_OPERATION_RUNNING && turn()) {
            }
            if (operation != nullptr) {
                // The callback holds a pointer to `query` on this stack, so a request still
                // running must not outlive the wait.
                if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
                    pa_operation_cancel(operation);
                pa_operation_unref(operation);
            }
        }
        pa_context_disconnect(context);
    }
    if (context != nullptr)
        pa_context_unref(context);
    // Freed last, since the context was built on this loop's API.
    pa_mainloop_free(loop);
    return query.Answer;
}

} // namespace vornak::live
