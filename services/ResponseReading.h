#pragma once

// Internal to services: the two result patterns of the service operations.

#include "platform/http/HttpResponseMessage.h"
#include "platform/tasks/Task.h"

#include <optional>

namespace ServicesDetail {

// Read pattern: on a success status the body read as JSON into T, otherwise nothing (the body of a failed
// response is not read). A success whose body is the JSON null is "no record": nothing too. Errors, a body
// that is not JSON or not a T included, fail the task.
template <class T>
Platform::Task<std::optional<T>> ReadIfSuccess(Platform::Task<Platform::Http::HttpResponsePtr> request) {
    const auto response = co_await request;
    if (!response->IsSuccessStatusCode())
        co_return std::nullopt;
    co_return response->Content().template ReadJson<std::optional<T>>();
}

// Flag pattern: false unless the status is a success, then the body read as a JSON boolean.
inline Platform::Task<bool> FlagIfSuccess(Platform::Task<Platform::Http::HttpResponsePtr> request) {
    const auto response = co_await request;
    if (!response->IsSuccessStatusCode())
        co_return false;
    const auto reading = response->Content().ReadAsAsync<bool>();
    co_return co_await reading;
}

} // namespace ServicesDetail
