#pragma once

#include "platform/media/ImageSource.h"
#include "platform/tasks/TaskCompletionSource.h"

#include <deque>
#include <mutex>
#include <string>
#include <variant>

namespace Platform::Media {

// A camera driven from outside, by a test or a runner's scenario: each capture waits for the next answer
// (a photo, a cancel, a refusal); answers given before the capture are kept in order. The viewfinder shows
// what it was last given.
class ScriptedImageSource final : public ImageSource {
public:
    bool HasCamera() const override;
    Task<std::vector<std::uint8_t>> CaptureAsync() override;
    std::optional<std::vector<std::uint8_t>> ViewfinderFrame() override;

    void SetHasCamera(bool hasCamera);
    void SetViewfinder(std::optional<std::vector<std::uint8_t>> frame);

    void TakePhoto(std::vector<std::uint8_t> jpeg);
    void Cancel();
    void Refuse(std::string message);

    // Captures started and not answered yet.
    std::size_t PendingCaptures() const;

private:
    struct Refusal {
        std::string Message;
    };
    struct Cancellation {};
    using Answer = std::variant<std::vector<std::uint8_t>, Cancellation, Refusal>;

    void Give(Answer answer);
    static void Complete(TaskCompletionSource<std::vector<std::uint8_t>>& capture, Answer answer);

    mutable std::mutex mutex_;
    bool hasCamera_ = true;
    std::optional<std::vector<std::uint8_t>> viewfinder_;
    std::deque<Answer> answers_;
    std::deque<TaskCompletionSource<std::vector<std::uint8_t>>> waiting_;
};

} // namespace Platform::Media
